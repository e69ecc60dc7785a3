/*
 * Passes locomotion, bool and trigger values to an Animator looked up once in Awake, the object's
 * own before one on a child. Calls that reach the Animator go through RequireAnimator, which
 * throws when there is none.
 */
#include "framework/Animations/AnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace Velmora::Animations {

void AnimationController::Awake() {
    Velmora::Animator* found = GetComponent<Velmora::Animator>();
    if (!found) found = GetComponentInChildren<Velmora::Animator>(true);
    animator = found;
    forwardHash = Velmora::Animator::StringToHash(forward);
}

Velmora::Animator& AnimationController::RequireAnimator() const {
    if (Velmora::Animator* a = animator.Get()) return *a;
    throw std::runtime_error("AnimationController on '" + gameObject().name + "' has no Animator");
}

void AnimationController::UpdateLocomotion(const glm::vec3& input) {
    // A velocity of length 3 gives 1 and one of length 0.4 gives 0.4; direction is lost.
    const float amount = std::min(glm::length(input), 1.0f);
    RequireAnimator().SetFloat(forwardHash, amount, animationDamping, time().deltaTime);
}

void AnimationController::OverrideController(
    std::shared_ptr<const AnimatorOverrideController> overrideController) {
    RequireAnimator().SetController(std::move(overrideController));
}

void AnimationController::SetBool(int hash, bool value) {
    Velmora::Animator& a = RequireAnimator();
    // Compared with the Animator's own value rather than with lastBool, which holds only a hash.
    if (a.GetBool(hash) == value) return;
    a.SetBool(hash, value);
    lastBool = hash;
}

void AnimationController::SetTrigger(int hash) {
    if (hash == lastTrigger) return;
    // Fetched before lastTrigger is written: if this throws, the trigger is not recorded as fired
    // and can be tried again.
    Velmora::Animator& a = RequireAnimator();
    lastTrigger = hash;
    a.SetTrigger(hash);
}

} // namespace Velmora::Animations
