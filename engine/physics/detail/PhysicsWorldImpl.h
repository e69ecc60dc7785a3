#pragma once

// Private to engine/physics.

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/physics/detail/TriggerPairAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Velmora {

namespace PhysicsDetail {
constexpr float kMinExtent = 1.0e-3f; // smallest half size a shape is built with

inline bool InWorldLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kLayerCount;
}
} // namespace PhysicsDetail

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Trigger overlaps and solid contacts, keyed by the two colliders' serials (lo < hi).
    struct Pair {
        std::uint64_t lo = 0, hi = 0;
        Ref<Collider> first, second; // first is told first: the trigger of a trigger pair
        bool trigger = false;
        unsigned told = 0; // bit 0: first's object got the enter, bit 1: second's
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f}; // from second towards first
        glm::vec3 firstVelocity{0.0f}, secondVelocity{0.0f};
    };
    enum class EventKind { Enter, Stay, Exit, Collide };
    struct Event {
        EventKind kind;
        Pair pair;
    };

    // Trigger pairs need only "do they overlap", not the depth: skip EPA for them.
    struct TriggerAwareDepth final : btConvexPenetrationDepthSolver {
        btGjkEpaPenetrationDepthSolver exact;
        bool calcPenDepth(btVoronoiSimplexSolver& simplex, const btConvexShape* a, const btConvexShape* b,
                          const btTransform& ta, const btTransform& tb, btVector3& v, btVector3& pa,
                          btVector3& pb, btIDebugDraw* draw) override;
    };

    struct Filter final : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    // A joint and the constraint made for its two bodies as they are now (remade when either is rebuilt).
    struct JointLink {
        Joint* joint = nullptr;
        const btRigidBody* a = nullptr;
        const btRigidBody* b = nullptr;
        std::unique_ptr<btTypedConstraint> constraint;
    };
    void DropConstraint(JointLink& link);
    void SyncJoints();

    bool LayersCollide(int a, int b) const { return (matrix[a & 31] >> (b & 31)) & 1u; }
    void Rebuild(PhysicsDetail::Body& body);
    void RemoveFromWorld(PhysicsDetail::Body& body);
    PhysicsDetail::BodySignature SignatureOf(const PhysicsDetail::Body& body) const;
    bool SignatureHolds(const PhysicsDetail::Body& body) const;
    btTransform BulletPose(const PhysicsDetail::Body& body, const glm::vec3& position,
                           const glm::quat& rotation) const;
    void Sync();
    void BuildPending(); // colliders joined since the last step or query
    void WriteBack();
    void CollectPairs();
    void Diff();
    void Dispatch();
    Pair* Find(std::uint64_t lo, std::uint64_t hi);
    void SendTrigger(EventKind kind, Collider& receiver, Collider& other);
    void SendCollision(const Pair& pair, bool toFirst);

    // A trigger pair of two bodies that kept their poses since its last test would be tested again to the
    // same contacts: its manifold is kept as it is instead. Pairs with a simulated body are always tested.
    struct Dispatcher final : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        const Impl* impl = nullptr;
    };
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    // Counts narrowphases: during a step's Sync it is that step's number, and from its narrowphase on the
    // next one's. A pose change stamps its body with it (Body::changedAt).
    std::uint64_t step = 1;
    void MarkChanged(PhysicsDetail::Body& body) const { body.changedAt = step; }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Bodies that are not simulated and kept their pose rest: their boxes are not worked out again each step.
    // They still go through the broadphase's own per-step bookkeeping, in the same order as before, so its
    // trees and the order pairs are found in stay exactly what they were; letting them drop out of it
    // (Bullet's sleeping statics) reorders pairs and changes play.
    struct World final : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        // Without a dynamic body or a constraint there are no islands to find and nothing to solve (only
        // simulated bodies join islands or take impulses), so a step skips both; the shop has none.
        bool simulating = true;
        void calculateSimulationIslands() override {
            if (simulating) btDiscreteDynamicsWorld::calculateSimulationIslands();
        }
        void solveConstraints(btContactSolverInfo& info) override {
            if (simulating) btDiscreteDynamicsWorld::solveConstraints(info);
        }
        void updateAabbs() override;
        // Works the object's box out from its pose now (and remembers that pose, for a body that is not
        // simulated).
        void UpdateBox(btCollisionObject& object);

    private:
        // What the broadphase does with a box it already holds: the proxy joins this step's stage.
        void KeepBox(btBroadphaseProxy& proxy);
    };
    World world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    TriggerAwareDepth depth;
    PhysicsDetail::TriggerPairAlgorithm::CreateFunc convexPairs{&depth};

    std::vector<std::unique_ptr<PhysicsDetail::Body>> bodies;
    std::vector<PhysicsDetail::Body*> pending;
    bool anyDynamic = false; // as of the last Sync
    std::array<std::uint32_t, 32> matrix;
    bool matrixChanged = false;
    std::uint64_t nextSerial = 1;
    std::vector<Pair> current, next;
    std::vector<Event> events;
    std::vector<JointLink> joints;
};

} // namespace Velmora
