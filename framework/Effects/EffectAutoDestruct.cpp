/*
 * Watches a particle system from a coroutine and removes its object once the system is no longer
 * alive. Awake must find the system before OnEnable starts the watch, which ends at once without
 * one.
 */
#include "framework/Effects/EffectAutoDestruct.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace Velmora::Effects {

void EffectAutoDestruct::Awake() {
    particle = GetComponent<ParticleSystem>();
}

void EffectAutoDestruct::OnEnable() {
    StartRoutine(CheckIfAlive(Ref<EffectAutoDestruct>(this)));
}

Routine EffectAutoDestruct::CheckIfAlive(Ref<EffectAutoDestruct> self) {
    if (!self || !self->particle) co_return;
    for (;;) {
        co_await Wait::Seconds(self->checkRate);
        // Looked up anew after the wait, since the component may be gone. With checkRate 0.5, an
        // effect ending at 1.2 seconds is removed at about 1.5.
        EffectAutoDestruct* effect = self.Get();
        if (!effect) co_return;
        const ParticleSystem* system = effect->particle.Get();
        if (!system) co_return;
        if (!system->IsAlive(true)) {
            effect->Destruct();
            co_return;
        }
    }
}

void EffectAutoDestruct::Destruct() {
    if (onlyHide)
        gameObject().SetActive(false);
    else
        scene().Destroy(gameObject());
}

} // namespace Velmora::Effects
