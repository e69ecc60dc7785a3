#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Velmora {

class Collider;
namespace PhysicsDetail {
struct Body;
}

// How AddForce and AddTorque apply their vector: Force (newtons, over the next fixed step), Acceleration
// (over the next step, mass ignored), Impulse (at once, newton-seconds), VelocityChange (at once, mass
// ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Makes the first Collider on the same object a simulated body. Dynamic bodies fall and bounce and their
// Transform follows the simulation after each fixed step; kinematic ones follow their Transform (or
// MovePosition) and push dynamic ones. isKinematic and the collider's isTrigger may be switched at run time.
// Velocities and forces set before the body joins the world are applied when it does.
class Rigidbody final : public Component {
public:
    float drag = 0.0f; // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;

    // The body is built from these: a change is applied at the next fixed step.
    float mass() const { return mass_; } // kilograms, > 0
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const; // radians per second
    void SetAngularVelocity(const glm::vec3& w);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddImpulse(const glm::vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies: moves there in the next fixed step (others are teleported).
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    glm::vec3 position() const;
    bool isSleeping() const;
    void WakeUp();

    Collider* collider() const; // the collider this body drives, or null

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();
    void FieldsChanged();
    PhysicsDetail::Body* body() const; // the body this drives in the world, or null
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingTorque_{0.0f};
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool active_ = false; // between OnEnable and OnDisable
};

} // namespace Velmora
