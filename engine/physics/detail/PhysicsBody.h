#pragma once

// Private to engine/physics: the Bullet side of a collider. Never include from a public header.

#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace Velmora::PhysicsDetail {

enum class BodyKind { Static, Kinematic, Dynamic, Controller };

// Everything that, when it changes, needs the Bullet object rebuilt.
struct BodySignature {
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    int layer = 0;
    int shapeKind = 0;
    glm::vec3 size{0.0f};
    float radius = 0.0f, height = 0.0f;
    int direction = 1;
    glm::vec3 scale{1.0f};
    glm::vec3 center{0.0f};
    float mass = 0.0f;
    bool freezeRotation = false;
    friend bool operator==(const BodySignature&, const BodySignature&) = default;
};

struct Body {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // set for Kinematic and Dynamic
    BodySignature signature;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // a btRigidBody for Kinematic and Dynamic
    glm::vec3 position{0.0f};                  // the Transform pose last pushed or written back
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t poseVersion = 0; // the Transform's poseVersion() when position and rotation were read
    glm::vec3 offset{0.0f};        // scaled center, in the object's rotated frame
    glm::vec3 velocityBeforeStep{0.0f};
    std::size_t index = 0; // in the world's body list
    bool controller = false;
    bool moved = false; // a static collider whose Transform has been moved since it joined
    // A field it is built from was set since the last check against its signature (see Collider). A
    // CharacterController's own sizes are plain fields: its body is checked every step.
    bool fieldsChanged = false;
    // For a body that is not simulated: the broadphase proxy whose box was last worked out, from boxPose
    // (kept for checking in debug builds). Its box stands until its pose is set again, which is always
    // followed by World::UpdateBox. Cleared whenever the proxy is made again.
    const btBroadphaseProxy* restingProxy = nullptr;
    btTransform boxPose;
    // The first step whose narrowphase sees the Bullet pose as it is now (see PhysicsWorld::Impl::step).
    std::uint64_t changedAt = 0;

    // Whether trigger zones can see it: static colliders count once they have moved.
    bool moves() const { return signature.kind != BodyKind::Static || moved; }

    btRigidBody* rigid() const {
        return signature.kind == BodyKind::Kinematic || signature.kind == BodyKind::Dynamic
                   ? static_cast<btRigidBody*>(object.get())
                   : nullptr;
    }
};

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline Body* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

} // namespace Velmora::PhysicsDetail
