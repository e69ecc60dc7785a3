#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"

namespace Velmora {

void AnimatorSystem::AfterUpdate(Scene& scene) {
    for (Animator* animator : scene.FindObjectsOfType<Animator>())
        if (animator->isActiveAndEnabled()) animator->Advance(scene.time.deltaTime);
}

} // namespace Velmora
