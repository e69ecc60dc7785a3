#pragma once

#include "engine/core/SceneSystem.h"

namespace Velmora {

// Advances every enabled Animator on an active object once per frame, after Update (before tweens).
class AnimatorSystem final : public SceneSystem {
public:
    explicit AnimatorSystem(Scene&) {}
    int order() const override { return -10; }
    void AfterUpdate(Scene& scene) override;
};

} // namespace Velmora
