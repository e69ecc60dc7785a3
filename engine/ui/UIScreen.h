#pragma once

#include "engine/core/SceneSystem.h"

#include <glm/vec2.hpp>

namespace Velmora {

// The size in pixels of the screen the scene's canvases cover (scene.System<UIScreen>()). The window front
// end sets it on every resize; headless runs and tests keep the portrait phone default.
class UIScreen final : public SceneSystem {
public:
    explicit UIScreen(Scene&) {}
    glm::vec2 size{1080.0f, 1920.0f};
};

} // namespace Velmora
