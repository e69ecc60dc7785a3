#include "framework/Gameplay/SwipeThrower.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace Velmora::Gameplay {

bool SwipeThrower::HitTest(glm::vec2 screenPosition) const {
    const Camera* camera = Camera::Main(scene());
    if (!camera) return false;
    RaycastHit hit;
    // The collider under the touch, seen through the main camera.
    if (!scene().System<PhysicsWorld>().Raycast(camera->ScreenPointToRay(screenPosition), hit)) return false;
    return hit.collider && &hit.collider->gameObject() == &gameObject();
}

void SwipeThrower::OnPointerDown(const PointerEventData& data) {
    pressed_ = true;
    touchTimeStart = time().now();
    startPos = glm::vec3(data.position, 0.0f);
}

void SwipeThrower::OnPointerUp(const PointerEventData& data) {
    if (!pressed_) return;
    pressed_ = false;
    touchTimeFinish = time().now();
    timeInterval = touchTimeFinish - touchTimeStart;
    endPos = glm::vec3(data.position, 0.0f);
    direction = startPos - endPos;
    // No time between press and release gives no forward force to speak of: nothing is thrown.
    if (timeInterval <= 0.0f) return;
    Rigidbody* body = rigidBody.Get();
    if (!body) return;
    body->SetIsKinematic(false);
    body->AddForce(
        glm::vec3(-throwForceXY * direction.x, -throwForceXY * direction.y, throwForceZ / timeInterval),
        ForceMode::Force);
}

} // namespace Velmora::Gameplay
