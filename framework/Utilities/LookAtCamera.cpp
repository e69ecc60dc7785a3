/*
 * Keeps the object facing the viewer with one endless routine: OnEnable starts it, and each pass
 * waits for the end of the frame before it calls FaceTarget.
 */
#include "framework/Utilities/LookAtCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

namespace Velmora::Utilities {

void LookAtCamera::Awake() {
    // Looked up once; a later change of main camera is not followed.
    if (Camera* camera = Camera::Main(scene())) lookAtTarget = &camera->transform();
}

void LookAtCamera::OnEnable() {
    StartRoutine(FaceEveryFrame());
}

Routine LookAtCamera::FaceEveryFrame() {
    for (;;) {
        co_await Wait::EndOfFrame();
        FaceTarget();
    }
}

void LookAtCamera::FaceTarget() {
    Transform* target = lookAtTarget.Get();
    if (!target) return;
    const glm::vec3 away = transform().position() - target->position();
    if (glm::dot(away, away) < 1e-12f) return; // on the camera itself: no way to face
    transform().SetRotation(Rotation::LookRotation(away));
}

} // namespace Velmora::Utilities
