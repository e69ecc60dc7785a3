#include "game/camera/FollowCamera.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

FollowCamera::FollowCamera() {
    RequestHooks(Velmora::HookLateUpdate);
}

glm::vec3 FollowCamera::Goal() const {
    const glm::vec3 forward = Velmora::Rotation::Euler({pitch, yaw, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 focus = target->position();
    focus.x = std::clamp(focus.x, focusMin.x, std::max(focusMin.x, focusMax.x));
    focus.z = std::clamp(focus.z, focusMin.y, std::max(focusMin.y, focusMax.y));
    return focus - forward * distance;
}

void FollowCamera::SetTarget(Velmora::Transform* newTarget) {
    target = newTarget;
    Snap();
}

void FollowCamera::Snap() {
    transform().SetEulerAngles({pitch, yaw, 0.0f});
    if (target) transform().SetPosition(Goal());
}

void FollowCamera::Start() {
    Snap();
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    const float k = 1.0f - std::exp(-sharpness * time().deltaTime);
    const glm::vec3 p = transform().position();
    transform().SetPosition(p + (Goal() - p) * k);
}
