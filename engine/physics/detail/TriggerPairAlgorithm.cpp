#include "engine/physics/detail/TriggerPairAlgorithm.h"

#include "engine/physics/detail/PhysicsBody.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <new>

namespace Velmora::PhysicsDetail {

namespace {

// A walker's core this far inside the box core on every side: the cores plainly intersect.
constexpr btScalar kInside = 0.02f;
// GJK gives up on a clean answer when the origin is within 1e-3 of its simplex (REL_ERROR2 = 1e-6 on the
// squared distance); twice that leaves room for rounding.
constexpr btScalar kNearPlane = 2.0e-3f;
// Slack on GJK's distance (it is exact to far better than this at the shop's scale).
constexpr btScalar kApart = 5.0e-3f;
// Closer than this, the depth solver's contact normal could point either way (see FakeContact).
constexpr btScalar kFlipSlack = 1.0e-3f;

bool HasTrigger(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    const auto* ba = static_cast<const Body*>(a.getCollisionShape()->getUserPointer());
    const auto* bb = static_cast<const Body*>(b.getCollisionShape()->getUserPointer());
    return (ba && ba->signature.trigger) || (bb && bb->signature.trigger);
}

// The contact GJK reports when the cores intersect and the depth solver answers with TriggerDepth: the
// same steps on the same numbers, so the same bits. False when its normal's side is too close to call.
bool FakeContact(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b, btVector3& normal,
                 btVector3& point, btScalar& distance) {
    const auto* sa = static_cast<const btConvexShape*>(a.getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b.getCollisionShape());
    const btTransform& ta = a.getWorldTransform();
    const btTransform& tb = b.getWorldTransform();
    // GJK works about the midpoint of the two origins.
    const btVector3 offset = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
    btTransform la = ta, lb = tb;
    la.getOrigin() -= offset;
    lb.getOrigin() -= offset;
    btVector3 axis, pa, pb;
    TriggerDepth(la, axis, pa, pb);
    btVector3 n = pb - pa;
    const btScalar length2 = n.length2();
    if (length2 <= SIMD_EPSILON * SIMD_EPSILON) return false;
    n /= btSqrt(length2);
    distance = -(pa - pb).length();
    // GJK turns the normal round when the shapes reach further apart along it than against it.
    const btScalar margin = sa->getMargin() + sb->getMargin();
    btVector3 p = la(sa->localGetSupportVertexWithoutMarginNonVirtual(n * la.getBasis()));
    btVector3 q = lb(sb->localGetSupportVertexWithoutMarginNonVirtual(-n * lb.getBasis()));
    const btScalar d1 = (-n).dot(p - q) - margin;
    p = la(sa->localGetSupportVertexWithoutMarginNonVirtual((-n) * ta.getBasis()));
    q = lb(sb->localGetSupportVertexWithoutMarginNonVirtual(n * tb.getBasis()));
    const btScalar d0 = n.dot(p - q) - margin;
    if (btFabs(d1 - d0) < kFlipSlack) return false;
    if (d1 > d0) n *= -1;
    normal = n;
    point = pb + offset;
    return true;
}

} // namespace

void TriggerDepth(const btTransform& first, btVector3& axis, btVector3& onFirst, btVector3& onSecond) {
    axis = btVector3(0, 1, 0);
    onFirst = first.getOrigin();
    onSecond = onFirst - btVector3(0, 0.01f, 0);
}

void GjkPlanes::Build(const btVector3& boxHalf, btScalar coreHalfHeight) {
    half = boxHalf;
    halfHeight = coreHalfHeight;
    planes.clear();
    std::vector<btVector3> grid;
    const btScalar ys[4] = {boxHalf.y() + coreHalfHeight, boxHalf.y() - coreHalfHeight,
                            -boxHalf.y() + coreHalfHeight, -boxHalf.y() - coreHalfHeight};
    for (btScalar x : {boxHalf.x(), -boxHalf.x()})
        for (btScalar y : ys)
            for (btScalar z : {boxHalf.z(), -boxHalf.z()})
                if (std::find(grid.begin(), grid.end(), btVector3(x, y, z)) == grid.end())
                    grid.emplace_back(x, y, z);
    const std::size_t n = grid.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                btVector3 normal = (grid[j] - grid[i]).cross(grid[k] - grid[i]);
                const btScalar length = normal.length();
                if (length < 1.0e-6f) continue; // three in a line
                normal /= length;
                btScalar offset = normal.dot(grid[i]);
                // One sign per plane, so that repeats are found.
                const int lead = btFabs(normal.x()) > 1.0e-6f ? 0 : btFabs(normal.y()) > 1.0e-6f ? 1 : 2;
                if (normal[lead] < 0) {
                    normal = -normal;
                    offset = -offset;
                }
                const btVector4 plane(normal.x(), normal.y(), normal.z(), offset);
                const bool known = std::any_of(planes.begin(), planes.end(), [&](const btVector4& p) {
                    return (btVector3(p.x(), p.y(), p.z()) - normal).length2() < 1.0e-10f &&
                           btFabs(p.w() - offset) < 1.0e-5f;
                });
                if (!known) planes.push_back(plane);
            }
}

const GjkPlanes& GjkPlaneBook::For(const btVector3& boxHalf, btScalar coreHalfHeight,
                                   const GjkPlanes*& last) {
    if (last && last->IsFor(boxHalf, coreHalfHeight)) return *last;
    for (const auto& set : sets_)
        if (set->IsFor(boxHalf, coreHalfHeight)) return *(last = set.get());
    auto set = std::make_unique<GjkPlanes>();
    set->Build(boxHalf, coreHalfHeight);
    last = set.get();
    sets_.push_back(std::move(set));
    return *last;
}

TriggerPairCase ClassifyTriggerPair(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                                    btScalar breakingThreshold, GjkPlaneBook& book, const GjkPlanes*& last) {
    const bool boxFirst = a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper& boxWrap = boxFirst ? a : b;
    const btCollisionObjectWrapper& walker = boxFirst ? b : a;
    if (boxWrap.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return TriggerPairCase::Unsure;
    const auto* box = static_cast<const btBoxShape*>(boxWrap.getCollisionShape());
    const btTransform& boxPose = boxWrap.getWorldTransform();
    const btCollisionShape* shape = walker.getCollisionShape();
    const btTransform& pose = walker.getWorldTransform();

    // The walker's core, a point or an upright segment, in the box's frame.
    btScalar halfHeight = 0.0f;
    const btVector3 centre = boxPose.invXform(pose.getOrigin());
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const btVector3 axis = pose.getBasis().getColumn(capsule->getUpAxis()) * boxPose.getBasis();
        if (axis.x() != 0.0f || axis.z() != 0.0f) return TriggerPairCase::Unsure;
        halfHeight = capsule->getHalfHeight() * btFabs(axis.y());
    } else if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
        return TriggerPairCase::Unsure;
    }
    const btVector3& half = box->getHalfExtentsWithoutMargin();
    const btVector3 reach(half.x(), half.y() + halfHeight, half.z()); // the centre against the core box
    bool inside = true;
    btScalar gap2 = 0.0f; // the cores' squared distance (the segment stands along the box's axis)
    for (int i = 0; i < 3; ++i) {
        const btScalar out = btFabs(centre[i]) - reach[i];
        inside = inside && out <= -kInside - (i == 1 ? 2.0f * halfHeight : 0.0f);
        if (out > 0.0f) gap2 += out * out;
    }
    if (!inside) {
        // GJK keeps a contact only when the shapes are within the breaking threshold.
        const btScalar apart = shape->getMargin() + box->getMargin() + breakingThreshold + kApart;
        return gap2 > apart * apart ? TriggerPairCase::Apart : TriggerPairCase::Unsure;
    }
    for (const btVector4& p : book.For(half, halfHeight, last).planes)
        if (btFabs(p.x() * centre.x() + p.y() * centre.y() + p.z() * centre.z() - p.w()) < kNearPlane)
            return TriggerPairCase::Unsure;
    return TriggerPairCase::Inside;
}

void TriggerPairAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                            const btCollisionObjectWrapper* b, const btDispatcherInfo& info,
                                            btManifoldResult* out) {
    if (manifold_ && HasTrigger(*a, *b)) {
        const btScalar threshold =
            manifold_->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold;
        const TriggerPairCase c = ClassifyTriggerPair(*a, *b, threshold, book_, planes_);
        btVector3 normal, point;
        btScalar distance = 0.0f;
        if (c == TriggerPairCase::Apart ||
            (c == TriggerPairCase::Inside && FakeContact(*a, *b, normal, point, distance))) {
            out->setPersistentManifold(manifold_);
            if (c == TriggerPairCase::Inside) out->addContactPoint(normal, point, distance);
            out->refreshContactPoints();
            return;
        }
    }
    btConvexConvexAlgorithm::processCollision(a, b, info, out);
    manifold_ = out->getPersistentManifold();
}

btCollisionAlgorithm*
TriggerPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                           const btCollisionObjectWrapper* a,
                                                           const btCollisionObjectWrapper* b) {
    // Not from the dispatcher's pool, whose blocks are sized for Bullet's own algorithms: the dispatcher
    // frees what is not from its pool with btAlignedFree.
    void* memory = btAlignedAlloc(sizeof(TriggerPairAlgorithm), 16);
    return new (memory) TriggerPairAlgorithm(info, a, b, m_pdSolver, m_numPerturbationIterations,
                                             m_minimumPointsPerturbationThreshold, book);
}

} // namespace Velmora::PhysicsDetail
