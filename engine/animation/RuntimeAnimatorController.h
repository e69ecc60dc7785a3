#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

// One test of a transition. Bools and triggers use If / IfNot; floats Greater / Less (strict).
struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less };
    Mode mode = Mode::If;
    int parameterHash = 0;
    float threshold = 0.0f;

    static AnimatorCondition If(std::string_view parameter);
    static AnimatorCondition IfNot(std::string_view parameter);
    static AnimatorCondition Greater(std::string_view parameter, float threshold);
    static AnimatorCondition Less(std::string_view parameter, float threshold);
};

// A move from `from` (empty: from any other state) to `to` when every condition holds and, with an exit time
// of zero or more, the current state has played at least that many seconds. Triggers named by the conditions
// are consumed when the transition is taken.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;
};

struct AnimatorState {
    std::string name;
    std::string clip; // the pose or clip shown; empty means the state's name
};

// The state machine an Animator runs: parameters with their defaults, states (the first is the default state)
// and transitions, checked in order; at most one transition is taken per frame. Shared read-only between
// animators.
class RuntimeAnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    virtual ~RuntimeAnimatorController() = default;

    const AnimatorState* FindState(std::string_view stateName) const;
    const std::string& defaultState() const;
    // The clip the state shows; an override controller may replace it.
    virtual std::string ClipFor(const AnimatorState& state) const;
    // The machine itself; an override controller answers with its base's.
    virtual const RuntimeAnimatorController& machine() const { return *this; }
};

using AnimatorControllerPtr = std::shared_ptr<const RuntimeAnimatorController>;

} // namespace Velmora
