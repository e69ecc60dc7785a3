#pragma once

#include "engine/animation/RuntimeAnimatorController.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora {

class AnimatorSystem;

// Parameters and a small state machine for one character; the front end poses the character from
// currentClipName(). Parameters are keyed by StringToHash of their names. A parameter that is set before it
// was declared is created on the spot, so setters never fail; reading an unknown one gives 0 / false.
//
// The machine advances once per frame after every Update (AnimatorSystem), and only while the animator is
// enabled on an active object; setters work at any time.
class Animator final : public Component {
public:
    float speed = 1.0f; // multiplies the time the current state has played
    // Where the character's centre of mass sits in its own space; bodyPosition() is its world point.
    glm::vec3 bodyOffset{0.0f, 1.0f, 0.0f};

    Animator();

    // Stable across runs and platforms (CRC-32 of the UTF-8 bytes, as a signed 32-bit value).
    static int StringToHash(std::string_view name);

    // Keeps the values of parameters already set, adds the new controller's missing ones with their
    // defaults and enters its default state. Null leaves the animator without states.
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }

    float GetFloat(int hash) const;
    void SetFloat(int hash, float value);
    // Moves the value towards `value` by a critically damped step of deltaTime seconds that needs about
    // dampTime seconds to settle. dampTime <= 0 sets it at once.
    void SetFloat(int hash, float value, float dampTime, float deltaTime);
    bool GetBool(int hash) const;
    void SetBool(int hash, bool value);
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    bool IsTriggerSet(int hash) const;
    bool HasParameter(int hash) const { return Find(hash) != nullptr; }

    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    const std::string& currentStateName() const { return state_; }
    bool IsInState(std::string_view stateName) const { return state_ == stateName; }
    std::string currentClipName() const;
    float stateTime() const { return stateTime_; } // seconds played in the current state, times speed
    // Jumps to a state of the controller; an unknown name is ignored.
    void Play(std::string_view stateName);

    glm::vec3 bodyPosition() const;

    // One step of the machine: advance the state's time, then take the first transition that holds.
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0.0f; // floats; bools and triggers are 0 or 1
        float velocity = 0.0f;
    };
    struct Keyed {
        int hash;
        Parameter parameter;
    };
    Parameter& Slot(int hash, AnimatorParameterType type) {
        if (Parameter* p = Find(hash)) return *p;
        return AddSlot(hash, type);
    }
    Parameter& AddSlot(int hash, AnimatorParameterType type);
    const Parameter* Find(int hash) const {
        for (const Keyed& k : parameters_)
            if (k.hash == hash) return &k.parameter;
        return nullptr;
    }
    Parameter* Find(int hash) { return const_cast<Parameter*>(std::as_const(*this).Find(hash)); }
    bool Holds(const AnimatorCondition& condition) const;
    void Enter(const std::string& stateName);
    void Set(float& slot, float value) {
        if (!(slot == value)) ++changes_;
        slot = value;
    }
    // A float parameter wakes a quiet machine only when it crosses a threshold that a condition compares it
    // with: walkers' damped speeds change every frame and would otherwise keep every machine checking.
    void SetFloatValue(int hash, Parameter& parameter, float value);
    bool CrossesThreshold(int hash, float from, float to);

    AnimatorSystem* system_ = nullptr; // the list it is on while enabled
    AnimatorControllerPtr controller_;
    // A character has a handful of parameters, read several times a frame: a short list beats hashing.
    std::vector<Keyed> parameters_;
    std::string state_;
    float stateTime_ = 0.0f;
    // A machine whose transitions all failed stays put until a parameter or the state changes, unless one
    // of them waits on the state's time: Advance then skips the checks.
    std::uint64_t changes_ = 0;
    std::uint64_t quietAt_ = ~std::uint64_t{0};
    const RuntimeAnimatorController* quietMachine_ = nullptr;
    // Every Greater and Less condition of the machine's transitions (the machine is read-only once shared).
    struct Threshold {
        int hash;
        float value;
    };
    std::vector<Threshold> thresholds_;
    const RuntimeAnimatorController* thresholdsOf_ = nullptr;
};

} // namespace Velmora
