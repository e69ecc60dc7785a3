#pragma once

#include "app/window/GlRenderer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Velmora {
class Camera;
class Scene;
} // namespace Velmora

namespace CoffeeShop::Window {

// Turns the active scene's renderers, particles and lines into draw items, and the main camera into a view.
// Reads the scene only. When the main camera changes (a cut), the view eases from the last one shown to the
// new camera over cutSeconds of game time.
class SceneView {
public:
    float cutSeconds = 0.8f;

    // False when the scene has no active camera.
    bool Build(const Velmora::Scene& scene, int width, int height, float shake, ViewSetup& view,
               std::vector<DrawItem>& items);

private:
    const Velmora::Scene* scene_ = nullptr;
    const Velmora::Camera* camera_ = nullptr;
    glm::vec3 shownPosition_{0.0f}, fromPosition_{0.0f};
    glm::quat shownRotation_{1.0f, 0.0f, 0.0f, 0.0f}, fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    double cutStart_ = -1.0, lastTime_ = 0.0;
};

} // namespace CoffeeShop::Window
