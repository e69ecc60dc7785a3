#pragma once

// Private to engine/physics: the narrowphase of a convex pair that has a trigger.

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <memory>
#include <vector>

namespace Velmora::PhysicsDetail {

// What the depth solver answers for a pair with a trigger, from the first shape's pose: any penetration
// will do, so a small depth along a fixed axis instead of the exact one.
void TriggerDepth(const btTransform& first, btVector3& axis, btVector3& onFirst, btVector3& onSecond);

// Planes through three points of the grid a walker's core centre is measured against (box corners, moved
// up and down by a capsule's half height), in the box's frame: unit normal and offset. GJK can stop short
// of a clean answer only when the centre is within a hair of one of them.
struct GjkPlanes {
    btVector3 half{0, 0, 0};
    btScalar halfHeight = -1.0f;
    std::vector<btVector4> planes;
    void Build(const btVector3& boxHalf, btScalar coreHalfHeight);
    bool IsFor(const btVector3& boxHalf, btScalar coreHalfHeight) const {
        return half == boxHalf && halfHeight == coreHalfHeight;
    }
};

// The planes of every box and core size met so far, shared by the pairs (they come and go with the
// broadphase, the sizes stay). A pair keeps a pointer to the set it last used.
class GjkPlaneBook {
public:
    const GjkPlanes& For(const btVector3& boxHalf, btScalar coreHalfHeight, const GjkPlanes*& last);

private:
    std::vector<std::unique_ptr<GjkPlanes>> sets_;
};

// How a sphere or capsule stands against a box in a pair with a trigger.
enum class TriggerPairCase {
    Unsure, // near the boundary, or shapes or poses it does not read: run GJK
    Apart,  // further apart than GJK keeps a contact for
    Inside, // the core well inside the box core: GJK takes the depth solver's answer
};
TriggerPairCase ClassifyTriggerPair(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                                    btScalar breakingThreshold, GjkPlaneBook& book, const GjkPlanes*& last);

// Bullet's convex-convex pass for a sphere or capsule against a box. A trigger pair only needs to know
// whether the two overlap, and for most steps that is plain from where the two stand: far apart, or the
// walker's core well inside the box. Then it does to the pair's manifold exactly what the full pass would
// (the same contact added, the same points kept), without GJK; nearer the boundary it runs the full pass.
// The manifold's points outlive a step and decide later overlaps, which is why they must stay the same.
class TriggerPairAlgorithm final : public btConvexConvexAlgorithm {
public:
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* out) override;

    TriggerPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                         const btCollisionObjectWrapper* b, btConvexPenetrationDepthSolver* depth,
                         int perturbations, int perturbationThreshold, GjkPlaneBook& book)
        : btConvexConvexAlgorithm(info.m_manifold, info, a, b, depth, perturbations, perturbationThreshold)
        , book_(book) {}

    struct CreateFunc final : btConvexConvexAlgorithm::CreateFunc {
        using btConvexConvexAlgorithm::CreateFunc::CreateFunc;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
        GjkPlaneBook book;
    };

private:
    btPersistentManifold* manifold_ = nullptr; // the full pass makes it on its first run
    GjkPlaneBook& book_;
    const GjkPlanes* planes_ = nullptr;
};

} // namespace Velmora::PhysicsDetail
