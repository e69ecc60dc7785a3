/*
 * Hashes the sitting parameter once, after the base Awake has done its lookup.
 */
#include "framework/Animations/AnimationControllerCustomer.h"

namespace Velmora::Animations {

void AnimationControllerCustomer::Awake() {
    AnimationController::Awake();
    sittingHash = Velmora::Animator::StringToHash(sitting);
}

} // namespace Velmora::Animations
