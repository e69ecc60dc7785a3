#pragma once

#include "engine/core/SceneSystem.h"

#include <vector>

namespace Velmora {

class Animator;

// Advances every enabled Animator on an active object once per frame, after Update (before tweens).
class AnimatorSystem final : public SceneSystem {
public:
    explicit AnimatorSystem(Scene&) {}
    int order() const override { return -10; }
    void AfterUpdate(Scene& scene) override;

    // Animators join while enabled on an active object (their OnEnable to OnDisable): the frame walks this
    // list instead of asking the scene for every animator.
    void Add(Animator& animator) { animators_.push_back(&animator); }
    void Remove(Animator& animator);

private:
    std::vector<Animator*> animators_;
};

} // namespace Velmora
