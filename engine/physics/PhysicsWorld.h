#pragma once

#include "engine/core/Ray.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <vector>

namespace Velmora {

class CharacterController;
class Collider;
class Joint;
class Rigidbody;
class Scene;

// The scene's collision world (scene.System<PhysicsWorld>()). In each fixed step, after every FixedUpdate:
// colliders' Transforms are read, bodies are simulated for one fixed delta, dynamic bodies' poses are written
// back to their Transforms, then trigger and collision callbacks are sent (see Collider.h).
//
// Queries (Raycast, Pick, CharacterController::Move) see the poses of the last fixed step, of colliders that
// joined since, and of controllers moved since; call SyncTransforms() first to see Transforms moved by hand
// in between (or set autoSyncTransforms).
class PhysicsWorld final : public SceneSystem {
public:
    static constexpr int kLayerCount = 32;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;

    int order() const override { return -100; }
    void FixedStep(Scene&) override;

    // The collision matrix; every pair of layers collides unless told otherwise. Layers out of 0..31 are
    // refused with a logged error.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // The nearest collider along the ray within maxDistance (world units) on a layer of layerMask.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, LayerMask layerMask = kAllLayers,
                 TriggerQuery triggers = TriggerQuery::UseGlobal);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::UseGlobal);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       LayerMask layerMask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::UseGlobal);
    // Colliders whose shape overlaps the sphere, in join order.
    std::size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                              LayerMask layerMask = kAllLayers,
                              TriggerQuery triggers = TriggerQuery::UseGlobal);

    // Pushes every collider's Transform pose to the collision world now.
    void SyncTransforms();
    std::size_t colliderCount() const;
    // Trigger overlaps currently tracked (pairs), for tests and profiling.
    std::size_t triggerPairCount() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend class Joint;
    void Register(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void Unregister(Collider& collider);
    void Refresh(Collider& collider); // rebuild at the next sync (body kind or shape changed)

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

} // namespace Velmora
