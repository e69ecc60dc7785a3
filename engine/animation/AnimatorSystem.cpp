#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace Velmora {

void AnimatorSystem::AfterUpdate(Scene& scene) {
    // Advancing one animator never enables or disables another, so the list holds still while it runs.
    for (Animator* animator : animators_)
        animator->Advance(scene.time.deltaTime);
}

void AnimatorSystem::Remove(Animator& animator) {
    std::erase(animators_, &animator);
}

} // namespace Velmora
