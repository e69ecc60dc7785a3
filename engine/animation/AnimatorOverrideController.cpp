/*
 * Asks the base for a state's clip, then swaps the answer through the override map.
 */
#include "engine/animation/AnimatorOverrideController.h"

namespace Velmora {

std::string AnimatorOverrideController::ClipFor(const AnimatorState& state) const {
    const std::string original = runtimeAnimatorController ? runtimeAnimatorController->ClipFor(state)
                                                           : RuntimeAnimatorController::ClipFor(state);
    // The key is the base's answer, so a state with an empty clip is looked up by its name.
    const auto it = overrides.find(original);
    return it == overrides.end() ? original : it->second;
}

const RuntimeAnimatorController& AnimatorOverrideController::machine() const {
    return runtimeAnimatorController ? runtimeAnimatorController->machine() : *this;
}

} // namespace Velmora
