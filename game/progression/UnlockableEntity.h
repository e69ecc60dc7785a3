#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Velmora {
class ParticleSystem;
}

class IUnlockable;

// The object an unlock spot guards: hidden while locked (with hideOnLock), shown on unlock with a hop and a
// twist of its own transform (local space, 0.5 s in all, ending at local height 0), and its IUnlockable told.
class UnlockableEntity : public Velmora::Component {
public:
    static constexpr float hopHeight = 0.5f;     // local units
    static constexpr float halfDuration = 0.25f; // seconds, up and down each

    Velmora::Ref<Velmora::ParticleSystem> unlockEffect;             // set in the scene, may be none
    std::vector<Velmora::Ref<Velmora::GameObject>> hideableObjects; // set in the scene: hidden during the hop
    glm::vec3 animationRotation{0.0f}; // Euler degrees added at the top of the hop
    bool hideOnLock = true;

    void SetLocked(bool locked, bool useEffect);
    void ToggleHideableObjects(bool hide);
    // The IUnlockable on this object, or null; found at creation.
    IUnlockable* GetUnlockable() const;

protected:
    void Awake() override;

private:
    void PlayUnlockAnimation();
    Velmora::Ref<Velmora::Component> unlockable_; // the component that implements IUnlockable
};
