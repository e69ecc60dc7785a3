/*
 * Shows or hides a guarded object, tells its IUnlockable when it opens and can play a reveal.
 * SetLocked activates the object first, then calls Unlock, then starts the animation. The
 * animation hides hideableObjects while it runs and brings them back at its end.
 */
#include "game/progression/UnlockableEntity.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tweens/Tweens.h"
#include "game/shop/IUnlockable.h"

namespace {
// Returns the first component that implements IUnlockable, as a Component so that a Ref can hold
// it, or null if there is none.
Velmora::Component* FindUnlockable(const Velmora::GameObject& object) {
    for (const auto& component : object.components())
        if (dynamic_cast<IUnlockable*>(component.get())) return component.get();
    return nullptr;
}
} // namespace

void UnlockableEntity::Awake() {
    unlockable_ = FindUnlockable(gameObject());
}

IUnlockable* UnlockableEntity::GetUnlockable() const {
    // Before creation (a spot unlocking while the scene is still being built) look it up directly.
    if (!isAwake()) return dynamic_cast<IUnlockable*>(FindUnlockable(gameObject()));
    return dynamic_cast<IUnlockable*>(unlockable_.Get());
}

void UnlockableEntity::SetLocked(bool locked, bool useEffect) {
    // Without hideOnLock, locking leaves the object's active state as it is.
    if (!locked)
        gameObject().SetActive(true); // wakes the object (and finds its IUnlockable) on its first showing
    else if (hideOnLock)
        gameObject().SetActive(false);
    if (locked) return;
    if (IUnlockable* logic = GetUnlockable()) logic->Unlock();
    if (useEffect) PlayUnlockAnimation();
}

void UnlockableEntity::ToggleHideableObjects(bool hide) {
    for (const auto& object : hideableObjects)
        if (object) object->SetActive(!hide);
}

// Each tween starts the next: the rise starts a tilt of equal length, the tilt's end starts the
// fall, and the fall starts the turn back. The whole reveal lasts about twice halfDuration.
void UnlockableEntity::PlayUnlockAnimation() {
    namespace Tw = Velmora::Tweens;
    Velmora::Transform& self = transform();
    const glm::vec3 startAngles = self.localEulerAngles();
    const glm::vec3 topAngles = startAngles + animationRotation;
    ToggleHideableObjects(true);

    // The callbacks run later, when the entity may be gone, so each holds this Ref and checks it
    // first.
    const Velmora::Ref<UnlockableEntity> entity(this);
    Tw::LocalMoveY(self, hopHeight, halfDuration)
        .SetEase(Velmora::Ease::OutQuad)
        .OnStart([entity, topAngles, startAngles] {
            if (!entity) return;
            Tw::LocalRotate(entity->transform(), topAngles, halfDuration)
                .SetEase(Velmora::Ease::OutQuad)
                .OnComplete([entity, startAngles] {
                    if (!entity) return;
                    // The fall ends at local height 0, whatever height the entity began at.
                    Tw::LocalMoveY(entity->transform(), 0.0f, halfDuration)
                        .SetEase(Velmora::Ease::InQuad)
                        .OnStart([entity, startAngles] {
                            if (!entity) return;
                            Tw::LocalRotate(entity->transform(), startAngles, halfDuration)
                                .SetEase(Velmora::Ease::OutQuad)
                                .OnComplete([entity] {
                                    if (!entity) return;
                                    if (entity->unlockEffect) entity->unlockEffect->Play();
                                    entity->ToggleHideableObjects(false);
                                });
                        });
                });
        });
}
