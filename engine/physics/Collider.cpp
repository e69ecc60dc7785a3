/*
 * Ties a collider to the scene's PhysicsWorld: enabling registers it, disabling unregisters it,
 * and the setters flag its body so that the next step checks it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsBody.h"

namespace Velmora {

Collider::~Collider() = default;

int Collider::layer() const {
    return gameObject().layer;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    Rigidbody* rb = GetComponent<Rigidbody>();
    // With several colliders on one object, only the one the Rigidbody names as its own counts as
    // attached; the others get null.
    return rb && rb->collider() == this ? rb : nullptr;
}

glm::vec3 Collider::WorldCenter() const {
    return transform().TransformPoint(center_);
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    FieldsChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    FieldsChanged();
}

void Collider::FieldsChanged() {
    // Without a body there is nothing to flag: one made later is built from the fields as they are
    // then.
    if (body_) body_->fieldsChanged = true;
}

void Collider::OnEnable() {
    scene().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

} // namespace Velmora
