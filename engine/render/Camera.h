#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ray.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Velmora {

class Scene;

// A view into the scene, looking along its Transform's forward (+Z) with its up (+Y); scale is ignored.
// The view is the active, enabled camera of highest priority; among equals the one enabled last wins, so
// activating a camera cuts to it.
//
// Screen points are pixels with the origin at the bottom-left corner and y growing upwards; z of a screen or
// viewport point is the distance in front of the camera along its forward axis (world units). Viewport points
// run from (0, 0) bottom-left to (1, 1) top-right. pixelSize is set by the front end.
class Camera final : public Component {
public:
    int priority = 0;
    float fieldOfView = 60.0f; // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units (orthographic)
    glm::vec2 pixelSize{1280.0f, 720.0f};

    float aspect() const { return pixelSize.y > 0.0f ? pixelSize.x / pixelSize.y : 1.0f; }

    // The current view of the scene, or null when no camera is active.
    static Camera* Main(const Scene& scene);
    static std::vector<Camera*> AllActive(const Scene& scene);

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point, direction normalised.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // Whether any part of the box may be inside the view volume (conservative: true near frustum corners).
    bool IsVisible(const Bounds& worldBounds) const;

    // For the front end: world to camera space (x right, y up, z forward: left-handed) and camera space to
    // clip space (OpenGL depth range).
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

protected:
    void OnEnable() override;

private:
    std::uint64_t enableSerial_ = 0;
    glm::vec3 ToCamera(const glm::vec3& world) const;
    glm::vec3 FromCamera(const glm::vec3& local) const;
};

} // namespace Velmora
