/*
 * Moves and scales one bill through tweens on its transform: it grows in at Start, slides to a
 * local spot on its stack or flies to a world point. The move methods return their tween so the
 * caller can act at its end, as MoneyZone does to destroy a collected bill.
 */
#include "game/money/Money.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tweens/Tweens.h"
#include "framework/Managers/RequiredReference.h"

float Money::GetMeshHeight() const {
    return GetMeshSize().y;
}

glm::vec3 Money::GetMeshSize() const {
    // The bounds follow the current scale, so the size has to be read before Start sets the scale
    // to zero.
    return Velmora::Managers::RequiredReference(meshRenderer, "Money", "meshRenderer").bounds().size();
}

void Money::Start() {
    if (moved_) return;
    transform().SetLocalScale(glm::vec3(0.0f));
    Velmora::Tweens::Scale(transform(), 1.0f, growDuration);
}

void Money::SetPositionToParent(Velmora::Transform& parent, const glm::vec3& offset,
                                const glm::quat& rotation) {
    transform().SetParent(&parent, true);
    // Set after the parenting, which keeps the world pose and would otherwise leave the bill where
    // it was.
    transform().SetLocalRotation(rotation);
    transform().SetLocalPosition(offset);
}

Velmora::Tween Money::MoveToTransform(Velmora::Transform& newTransform, const glm::vec3& positionOffset,
                                      const glm::quat& rotation, bool killTween) {
    if (killTween) Velmora::Tweens::KillTweensOf(transform());
    // The world rotation is set before the parenting keeps it, so a turned stack does not turn the
    // bill.
    transform().SetRotation(rotation);
    transform().SetParent(&newTransform, true);
    return Velmora::Tweens::LocalMove(transform(), positionOffset, moveDuration);
}

Velmora::Tween Money::MoveToPosition(const glm::vec3& positionOffset, bool killTween) {
    if (killTween) Velmora::Tweens::KillTweensOf(transform());
    // There is no grow tween to kill yet, so the flag tells Start not to begin one.
    if (!isStarted()) moved_ = true;
    return Velmora::Tweens::MoveAndLocalRotate(transform(), positionOffset, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                               moveDuration);
}
