#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Velmora {
class ParticleSystem;
}

namespace Velmora::Effects {

// Removes a particle effect's object once the effect (with its child systems) has finished: checked every
// checkRate game seconds from each enabling. With onlyHide the object is only deactivated, so a pool can
// enable it again, which starts a new watch.
class EffectAutoDestruct : public Component {
public:
    float checkRate = 0.5f; // seconds between two checks
    bool onlyHide = false;
    Ref<ParticleSystem> particle; // on the same object, found at creation

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static Routine CheckIfAlive(Ref<EffectAutoDestruct> self);
    void Destruct();
};

} // namespace Velmora::Effects
