/*
 * Moves, scales and places a carried item through tweens on its own transform. The travelling
 * motions first settle or stop earlier tweens if asked, then change the parent, then start tweens
 * towards a target local to that parent. Destruction stops whatever is still running.
 */
#include "game/products/BaseProduct.h"

#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"

namespace Tweens = Velmora::Tweens;

namespace {
constexpr float kMotionSeconds = 0.5f;
constexpr float kJumpPower = 1.0f;
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
} // namespace

void BaseProduct::FinishTweens() {
    Tweens::CompleteTweensOf(transform());
}

void BaseProduct::StopTweens() {
    Tweens::KillTweensOf(transform());
}

Velmora::Tween BaseProduct::JumpToTransform(Velmora::Transform& newTransform, const glm::vec3& positionOffset,
                                            const glm::vec3& rotation, bool killTween) {
    // Has to precede the change of parent: the running tweens aim at positions local to the old
    // one, and their completion actions should see the item there.
    if (killTween) FinishTweens();
    transform().SetParent(&newTransform, true);
    Tweens::LocalRotate(transform(), rotation, kMotionSeconds).SetEase(Velmora::Ease::OutQuad);
    jumpingTween = Tweens::LocalJump(transform(), positionOffset, kJumpPower, 1, kMotionSeconds)
                       .SetEase(Velmora::Ease::OutQuad);
    // Only the jump is tracked and returned; the rotation runs beside it for the same 0.5 s.
    return jumpingTween;
}

Velmora::Tween BaseProduct::MoveToTransform(Velmora::Transform& newTransform, const glm::vec3& positionOffset,
                                            bool killTween) {
    if (killTween) StopTweens();
    // Set before the new parent is attached, since this is a world rotation.
    transform().SetRotation(kIdentity);
    transform().SetParent(&newTransform, true);
    return Tweens::LocalMove(transform(), positionOffset, kMotionSeconds);
}

Velmora::Tween BaseProduct::ScaleUp(float duration, bool killTween) {
    if (killTween) StopTweens();
    transform().SetLocalScale(glm::vec3(0.0f));
    return Tweens::Scale(transform(), 1.0f, duration);
}

Velmora::Sequence BaseProduct::PunchScaleHide(bool killTween) {
    if (killTween) FinishTweens();
    // The steps run one after the other, 0.5 s each.
    return Tweens::CreateSequence(scene())
        .Append(Tweens::PunchScale(transform(), glm::vec3(0.5f), kMotionSeconds, 1, 0.5f))
        .Append(Tweens::Scale(transform(), 0.0f, kMotionSeconds));
}

void BaseProduct::LocalMove(const glm::vec3& position, bool killTween) {
    if (killTween) StopTweens();
    transform().SetLocalPosition(position);
}

void BaseProduct::OnDestroy() {
    // No motion or completion action of a destroyed item may run in its last frame's leftovers.
    StopTweens();
}
