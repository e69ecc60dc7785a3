/*
 * Hashes the carry parameter once, after the base Awake has done its lookup.
 */
#include "framework/Animations/AnimationControllerCarrier.h"

namespace Velmora::Animations {

void AnimationControllerCarrier::Awake() {
    AnimationController::Awake();
    carryHash = Velmora::Animator::StringToHash(carry);
}

} // namespace Velmora::Animations
