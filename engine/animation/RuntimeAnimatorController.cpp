/*
 * Turns parameter names into hashes as conditions are built, and looks up states and their clips.
 * State lookups go through machine(), so an override controller answers from its base's list and
 * not its own.
 */
#include "engine/animation/RuntimeAnimatorController.h"

#include "engine/animation/Animator.h"

namespace Velmora {

AnimatorCondition AnimatorCondition::If(std::string_view parameter) {
    return {Mode::If, Animator::StringToHash(parameter), 0.0f};
}
AnimatorCondition AnimatorCondition::IfNot(std::string_view parameter) {
    return {Mode::IfNot, Animator::StringToHash(parameter), 0.0f};
}
AnimatorCondition AnimatorCondition::Greater(std::string_view parameter, float threshold) {
    return {Mode::Greater, Animator::StringToHash(parameter), threshold};
}
AnimatorCondition AnimatorCondition::Less(std::string_view parameter, float threshold) {
    return {Mode::Less, Animator::StringToHash(parameter), threshold};
}

// Of states with the same name the first wins. The pointer holds only while the machine's state
// vector is unchanged.
const AnimatorState* RuntimeAnimatorController::FindState(std::string_view stateName) const {
    for (const AnimatorState& s : machine().states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const std::string& RuntimeAnimatorController::defaultState() const {
    // Static, so the returned reference still has a target when there are no states.
    static const std::string none;
    const auto& all = machine().states;
    return all.empty() ? none : all.front().name;
}

std::string RuntimeAnimatorController::ClipFor(const AnimatorState& state) const {
    return state.clip.empty() ? state.name : state.clip;
}

} // namespace Velmora
