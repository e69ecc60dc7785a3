/*
 * Drives the Bullet body that the physics world builds for this object's collider, and holds the
 * values that must outlive that body. Mass, kinematic and freeze setters store the value and flag
 * the collider; the world's next sync compares the fields and rebuilds the body if they differ.
 * Velocities go to a dynamic body at once as well as into the stored copy, while forces and
 * torques gather until the sync hands them over. Moves go through the Transform, whose new pose
 * the sync picks up.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsBody.h"

namespace Velmora {

using namespace PhysicsDetail;

// CharacterController is a Collider too, but the world gives it a body kind of its own, so it is
// passed over here.
Collider* Rigidbody::collider() const {
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (!dynamic_cast<CharacterController*>(c)) return c;
    return nullptr;
}

// Null until the collider's Bullet object exists, and also when that object was built without this
// Rigidbody, as happens while it is disabled.
Body* Rigidbody::body() const {
    Collider* c = collider();
    if (!c || !c->body_ || !c->body_->object || c->body_->rigidbody != this) return nullptr;
    return c->body_;
}

void Rigidbody::OnEnable() {
    active_ = true;
    Changed();
}

// The simulated velocities are saved first, so enabling again resumes the motion.
void Rigidbody::OnDisable() {
    if (Body* b = body(); b && b->signature.kind == BodyKind::Dynamic) {
        velocity_ = ToGlm(b->rigid()->getLinearVelocity());
        angularVelocity_ = ToGlm(b->rigid()->getAngularVelocity());
    }
    active_ = false;
    Changed();
}

// A refresh is needed here, not just the flag: the sync compares fields against the Rigidbody the
// body already has, and only a rebuild looks for a new one.
void Rigidbody::Changed() {
    PhysicsWorld* world = scene().FindSystem<PhysicsWorld>();
    if (!world) return;
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (c->isInWorld()) world->Refresh(*c);
}

void Rigidbody::FieldsChanged() {
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (c->body_) c->body_->fieldsChanged = true;
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    FieldsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    FieldsChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    FieldsChanged();
}

// Between SetIsKinematic(true) and the next sync the body is still dynamic; the stored value is
// returned then.
glm::vec3 Rigidbody::velocity() const {
    if (Body* b = body()) {
        if ((b->signature.kind == BodyKind::Dynamic && !isKinematic_) ||
            b->signature.kind == BodyKind::Kinematic)
            return ToGlm(b->rigid()->getLinearVelocity());
    }
    return velocity_;
}

// The stored copy is what a rebuilt body starts with. Waking matters because Bullet does not move
// a sleeping body.
void Rigidbody::SetVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (Body* b = body(); b && b->signature.kind == BodyKind::Dynamic) {
        b->rigid()->setLinearVelocity(ToBt(v));
        b->rigid()->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (Body* b = body(); b && b->signature.kind == BodyKind::Dynamic && !isKinematic_)
        return ToGlm(b->rigid()->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (Body* b = body(); b && b->signature.kind == BodyKind::Dynamic) {
        b->rigid()->setAngularVelocity(ToBt(w));
        b->rigid()->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    // The same floor as the mass in Rebuild, so dividing by zero cannot happen. At mass 2, an
    // Acceleration of 3 queues a force of 6, and an Impulse of 10 adds 5 to the velocity.
    const float m = std::max(mass_, 1.0e-4f);
    switch (mode) {
    case ForceMode::Force:
        pendingForce_ += force;
        return;
    case ForceMode::Acceleration:
        pendingForce_ += force * m;
        return;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
        SetVelocity(velocity() + (mode == ForceMode::Impulse ? force / m : force));
        return;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        pendingTorque_ += torque;
        return;
    case ForceMode::Acceleration:
        pendingTorque_ += torque * std::max(mass_, 1.0e-4f);
        return;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        // Scalar inertia is enough for the kit's spins.
        const float m = std::max(mass_, 1.0e-4f);
        // An Impulse of 6 at mass 2 adds 3 radians per second, whatever the collider's shape.
        SetAngularVelocity(angularVelocity() + (mode == ForceMode::Impulse ? torque / m : torque));
        return;
    }
    }
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const glm::quat& r) {
    transform().SetRotation(r);
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}

bool Rigidbody::isSleeping() const {
    Body* b = body();
    return b && b->signature.kind == BodyKind::Dynamic && !b->object->isActive();
}

void Rigidbody::WakeUp() {
    if (Body* b = body()) b->object->activate(true);
}

} // namespace Velmora
