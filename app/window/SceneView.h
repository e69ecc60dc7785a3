#pragma once

#include "app/window/GlRenderer.h"

#include <vector>

namespace Velmora {
class Camera;
class Scene;
} // namespace Velmora

namespace CoffeeShop::Window {

// Turns the active scene's renderers, particles and lines into draw items, and the main camera into a view.
// Reads the scene only.
class SceneView {
public:
    // False when the scene has no active camera.
    bool Build(const Velmora::Scene& scene, int width, int height, float shake, ViewSetup& view,
               std::vector<DrawItem>& items) const;
};

} // namespace CoffeeShop::Window
