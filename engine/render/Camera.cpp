/*
 * Converts points between world, camera, viewport and pixel space, chooses the scene's main
 * camera, culls boxes and builds the drawing matrices. A world point goes through ToCamera and is
 * then divided by the size of the view; the way back ends in FromCamera. The screen variants only
 * add a scaling by pixelSize around the viewport ones, and rays start from the viewport point on
 * the near plane. The cameras share one enable counter, which Main reads to break ties.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Velmora {

namespace {
std::uint64_t g_enableSerial = 0;
}

void Camera::OnEnable() {
    // Incremented before use, so an enabled camera has at least 1 and enabling it again moves it
    // ahead of its equals.
    enableSerial_ = ++g_enableSerial;
}

std::vector<Camera*> Camera::AllActive(const Scene& scene) {
    std::vector<Camera*> out;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::Main(const Scene& scene) {
    Camera* best = nullptr;
    for (Camera* c : scene.FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enableSerial_ > best->enableSerial_))
            best = c;
    }
    return best;
}

// Position is subtracted before the inverse rotation; the reverse order would turn the point about
// the world origin. FromCamera undoes the two steps in the opposite order.
glm::vec3 Camera::ToCamera(const glm::vec3& world) const {
    return glm::inverse(transform().rotation()) * (world - transform().position());
}

glm::vec3 Camera::FromCamera(const glm::vec3& local) const {
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 p = ToCamera(world);
    if (orthographic) {
        const float h = orthographicSize;
        return {0.5f + p.x / (2.0f * h * aspect()), 0.5f + p.y / (2.0f * h), p.z};
    }
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Behind the camera the projection mirrors; z < 0 tells callers.
    const float z = std::abs(p.z) > 1e-6f ? p.z : 1e-6f;
    // Half the view's height at depth z is z * t: with a 60 degree field of view t is about 0.577,
    // so a point 5.77 up at depth 10 lands on y = 1, the top edge. The depth returned is the real
    // p.z, not the substitute used for dividing.
    return {0.5f + p.x / (2.0f * z * t * aspect()), 0.5f + p.y / (2.0f * z * t), p.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelSize.x, v.y * pixelSize.y, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    if (orthographic) {
        const float h = orthographicSize;
        return FromCamera({(v.x - 0.5f) * 2.0f * h * aspect(), (v.y - 0.5f) * 2.0f * h, v.z});
    }
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    return FromCamera({(v.x - 0.5f) * 2.0f * v.z * t * aspect(), (v.y - 0.5f) * 2.0f * v.z * t, v.z});
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    // A pixel size of zero gives 0 instead of a division by zero.
    return {pixelSize.x > 0.0f ? s.x / pixelSize.x : 0.0f, pixelSize.y > 0.0f ? s.y / pixelSize.y : 0.0f,
            s.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& v) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform().forward());
    // The offset from the camera to the near point gives the direction, so a perspective camera
    // needs a nonzero nearClipPlane.
    return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
    const glm::vec3 v = ScreenToViewportPoint({s.x, s.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

bool Camera::IsVisible(const Bounds& b) const {
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign on each axis, so 0..7 covers the eight corners.
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[i] = ToCamera(b.center + sign * b.extents);
    }
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float h = orthographicSize;
    // Each plane as "outside when f(p) > 0"; the box is culled when all corners are outside one plane.
    auto allOutside = [&](auto&& f) {
        for (const glm::vec3& p : corners)
            if (f(p) <= 0.0f) return false;
        return true;
    };
    if (allOutside([&](const glm::vec3& p) { return nearClipPlane - p.z; })) return false;
    if (allOutside([&](const glm::vec3& p) { return p.z - farClipPlane; })) return false;
    const float a = aspect();
    if (orthographic) {
        if (allOutside([&](const glm::vec3& p) { return p.x - h * a; })) return false;
        if (allOutside([&](const glm::vec3& p) { return -p.x - h * a; })) return false;
        if (allOutside([&](const glm::vec3& p) { return p.y - h; })) return false;
        if (allOutside([&](const glm::vec3& p) { return -p.y - h; })) return false;
        return true;
    }
    // The side planes pass through the camera, where the half width at depth p.z is p.z * t * a.
    // Each test is linear in p, so corners all outside mean the whole box is outside.
    if (allOutside([&](const glm::vec3& p) { return p.x - p.z * t * a; })) return false;
    if (allOutside([&](const glm::vec3& p) { return -p.x - p.z * t * a; })) return false;
    if (allOutside([&](const glm::vec3& p) { return p.y - p.z * t; })) return false;
    if (allOutside([&](const glm::vec3& p) { return -p.y - p.z * t; })) return false;
    return true;
}

glm::mat4 Camera::viewMatrix() const {
    const glm::mat4 rotation = glm::mat4_cast(glm::inverse(transform().rotation()));
    // glm::translate multiplies on the right, so a point is first moved by the negated position
    // and then rotated, as in ToCamera.
    return glm::translate(rotation, -transform().position());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

} // namespace Velmora
