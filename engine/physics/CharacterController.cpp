#include "engine/physics/CharacterController.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace Velmora {

using namespace PhysicsDetail;

namespace {

constexpr int kMaxSlides = 5;
constexpr int kMaxRecoveries = 4;

bool Blocks(const PhysicsWorld::Impl& world, const btCollisionObject* self, int layer,
            const btCollisionObject* other) {
    if (other == self) return false;
    const Body* b = BodyOf(other);
    if (!b || (b->collider->isTrigger() && b->signature.kind != BodyKind::Controller)) return false;
    return world.LayersCollide(layer, b->collider->gameObject().layer);
}

struct Sweep final : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const PhysicsWorld::Impl& w, const btCollisionObject* s, int l, const btVector3& from,
          const btVector3& to)
        : ClosestConvexResultCallback(from, to)
        , world(w)
        , self(s)
        , layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world, self, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    const PhysicsWorld::Impl& world;
    const btCollisionObject* self;
    int layer;
};

// Sums the pushes out of every solid shape the capsule overlaps.
struct Penetrations final : btCollisionWorld::ContactResultCallback {
    Penetrations(const PhysicsWorld::Impl& w, const btCollisionObject* s, int l)
        : world(w)
        , self(s)
        , layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world, self, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -cp.getDistance();
        if (depth <= 1.0e-4f) return 0;
        // The normal points from B to A; push the controller away from the other shape.
        glm::vec3 n = ToGlm(cp.m_normalWorldOnB);
        if (a->getCollisionObject() != self) n = -n;
        push += n * depth;
        ++count;
        return 0;
    }
    const PhysicsWorld::Impl& world;
    const btCollisionObject* self;
    int layer;
    glm::vec3 push{0.0f};
    int count = 0;
};

// Whether anything the controller collides with has a broadphase box touching `box`. The recovery's
// contact test and the sweeps look only at such bodies, so with none they would find nothing.
struct AnySolid final : btBroadphaseAabbCallback {
    AnySolid(const PhysicsWorld::Impl& w, const btCollisionObject* s, int l)
        : world(w)
        , self(s)
        , layer(l) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found =
            found || Blocks(world, self, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    const PhysicsWorld::Impl& world;
    const btCollisionObject* self;
    int layer;
    bool found = false;
};

bool SolidNear(PhysicsWorld::Impl& impl, const btCollisionObject* self, int layer, const btConvexShape& shape,
               const glm::vec3& from, const glm::vec3& to) {
    // The capsule's box at both ends covers the contact test's box and the sweep's, whose ray test looks
    // for boxes the capsule's box touches somewhere along the way; a little over for the ray's rounding.
    btVector3 min0, max0, min1, max1;
    shape.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(from)), min0, max0);
    shape.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(to)), min1, max1);
    const btVector3 slack(0.01f, 0.01f, 0.01f);
    min0.setMin(min1);
    max0.setMax(max1);
    AnySolid any(impl, self, layer);
    impl.broadphase.aabbTest(min0 - slack, max0 + slack, any);
    return any.found;
}

} // namespace

Bounds CharacterController::bounds() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    const float r = std::abs(radius) * std::max(s.x, s.z);
    const float half = std::max(std::abs(height) * s.y * 0.5f, r);
    return {WorldCenter(), glm::vec3(r, half, r)};
}

Collider::ShapeData CharacterController::shapeData() const {
    ShapeData d;
    d.kind = ShapeKind::Capsule;
    d.radius = std::abs(radius);
    d.height = std::max(std::abs(height), 2.0f * d.radius);
    d.direction = 1;
    return d;
}

unsigned CharacterController::Move(const glm::vec3& motion) {
    flags_ = None;
    if (!body_) return flags_;
    PhysicsWorld& world = scene().System<PhysicsWorld>();
    PhysicsWorld::Impl& impl = *world.impl_;
    if (world.autoSyncTransforms) world.SyncTransforms();
    impl.BuildPending();
    if (!body_ || !body_->object) return flags_;
    Body& b = *body_;
    btCollisionObject* self = b.object.get();
    const btTransform before = self->getWorldTransform();
    const auto* shape = static_cast<const btConvexShape*>(b.shape.get());
    const int layer = gameObject().layer;
    const float skin = std::max(skinWidth, 1.0e-4f);
    const float groundY = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));

    const glm::vec3 startFeet = transform().position();
    const glm::vec3 start = startFeet + transform().rotation() * b.offset;
    glm::vec3 pos = start;
    auto place = [&](const glm::vec3& p) {
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(p)));
    };

    // Most moves are in the open: then there is nothing to be pushed out of, and nothing to sweep into.
    const bool open = !SolidNear(impl, self, layer, *shape, pos, pos + motion);

    // Out of anything that moved into us since the last move.
    for (int i = 0; i < kMaxRecoveries; ++i) {
        place(pos);
        if (open) break;
        Penetrations pen(impl, self, layer);
        impl.world.contactTest(self, pen);
        if (pen.count == 0) break;
        pos += pen.push;
    }

    glm::vec3 remaining = motion;
    if (open) {
        if (glm::length(motion) >= minMoveDistance && glm::length(motion) >= 1.0e-6f) pos += motion;
    } else if (glm::length(motion) >= minMoveDistance) {
        glm::vec3 planes[2];
        int planeCount = 0;
        for (int iteration = 0; iteration < kMaxSlides; ++iteration) {
            const float length = glm::length(remaining);
            if (length < 1.0e-6f) break;
            const glm::vec3 dir = remaining / length;
            const btTransform from(btQuaternion::getIdentity(), ToBt(pos));
            const btTransform to(btQuaternion::getIdentity(), ToBt(pos + remaining));
            Sweep sweep(impl, self, layer, from.getOrigin(), to.getOrigin());
            impl.world.convexSweepTest(shape, from, to, sweep);
            if (!sweep.hasHit()) {
                pos += remaining;
                break;
            }
            glm::vec3 n = glm::normalize(ToGlm(sweep.m_hitNormalWorld));
            if (glm::dot(n, dir) > 0.0f) n = -n;
            if (n.y >= groundY)
                flags_ |= Below;
            else if (n.y <= -groundY)
                flags_ |= Above;
            else
                flags_ |= Sides;
            // Stop short so that the gap along the normal is the skin.
            const float approach = std::max(-glm::dot(dir, n), 0.1f);
            const float travel = std::max(length * sweep.m_closestHitFraction - skin / approach, 0.0f);
            pos += dir * travel;
            glm::vec3 left = remaining - dir * travel;
            left -= glm::dot(left, n) * n;
            if (planeCount == 1) {
                // Slide along the crease of the two planes, or stop when it leads back into the first.
                if (glm::dot(left, planes[0]) < 0.0f) {
                    const glm::vec3 crease = glm::cross(planes[0], n);
                    const float c2 = glm::dot(crease, crease);
                    left = c2 > 1.0e-8f ? crease * (glm::dot(left, crease) / c2) : glm::vec3(0.0f);
                }
            } else if (planeCount == 2) {
                left = glm::vec3(0.0f);
            }
            if (planeCount < 2) planes[planeCount++] = n;
            // Never slide back against the way we were asked to go.
            if (glm::dot(left, motion) <= 0.0f) break;
            remaining = left;
        }
    }

    const glm::vec3 moved = pos - start;
    transform().SetPosition(startFeet + moved);
    b.position = transform().position();
    b.rotation = transform().rotation();
    place(b.position + b.rotation * b.offset);
    if (!(self->getWorldTransform() == before)) impl.MarkChanged(b);
    impl.world.UpdateBox(*self);
    const float dt = time().deltaTime;
    velocity_ = dt > 0.0f ? moved / dt : glm::vec3(0.0f);
    return flags_;
}

} // namespace Velmora
