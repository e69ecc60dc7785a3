/*
 * Runs the scene's physics on Bullet and turns its contacts into trigger and collision callbacks.
 * Registered colliders get a body that is queued and built at the next step or query. Each fixed
 * step syncs bodies and joints, simulates, gathers the touching pairs, compares them with those of
 * the step before and sends the resulting events. The sorted pair list `current` is shared by
 * these stages and also shrinks when a collider leaves during a callback, so code that calls
 * handlers looks its pairs up again. Ray and overlap queries use the same Bullet world.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <LinearMath/btQuickprof.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace Velmora {

using namespace PhysicsDetail;

namespace {

constexpr float kFarRay = 1.0e5f; // stands for an unbounded query

} // namespace

// ---------------------------------------------------------------------------------------------- Impl

namespace {
void NoProfileZone(const char*) {}
void NoProfileLeave() {}
} // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o)
    : owner(o) {
    // The packaged library is built with its profiler on; its string-keyed zones cost per call.
    btSetCustomEnterProfileZoneFunc(NoProfileZone);
    btSetCustomLeaveProfileZoneFunc(NoProfileLeave);
    // Every bit set means that all layers collide with each other until IgnoreLayerCollision
    // clears some.
    matrix.fill(~0u);
    filter.impl = this;
    dispatcher.impl = this;
    dispatcher.setNearCallback(&Impl::NearCallback);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes only the boxes of active objects, so a resting object that is moved by
    // hand needs its box updated explicitly, as CharacterController::Move does with UpdateBox.
    world.setForceUpdateAllAabbs(false);
    // A moving box's tree leaf reaches half a box ahead along its motion, so walkers re-sort the tree every
    // few steps rather than every step.
    broadphase.m_prediction = 0.5f;
    world.setGravity(btVector3(0, 0, 0)); // per body, see Sync
    // Box-box and sphere-sphere keep their own fast algorithms.
    const int box = BOX_SHAPE_PROXYTYPE, sphere = SPHERE_SHAPE_PROXYTYPE, capsule = CAPSULE_SHAPE_PROXYTYPE;
    // Bullet looks the algorithm up by the ordered pair of shape types, so mixed pairs are
    // registered both ways round.
    for (auto [x, y] :
         {std::pair{sphere, box}, std::pair{box, sphere}, std::pair{capsule, box}, std::pair{box, capsule},
          std::pair{capsule, sphere}, std::pair{sphere, capsule}, std::pair{capsule, capsule}})
        dispatcher.registerCollisionCreateFunc(x, y, &convexPairs);
}

bool PhysicsWorld::Impl::TriggerAwareDepth::calcPenDepth(btVoronoiSimplexSolver& simplex,
                                                         const btConvexShape* a, const btConvexShape* b,
                                                         const btTransform& ta, const btTransform& tb,
                                                         btVector3& v, btVector3& pa, btVector3& pb,
                                                         btIDebugDraw* draw) {
    // The shape's user pointer leads to its Body. It is null for a shape made on the spot, such as
    // the probe of OverlapSphere, which then counts as not a trigger. With a trigger involved
    // TriggerDepth replaces the exact solver: CollectPairs takes no point or normal from such a
    // pair, only whether it touches.
    const Body* ba = static_cast<const Body*>(a->getUserPointer());
    const Body* bb = static_cast<const Body*>(b->getUserPointer());
    if ((ba && ba->signature.trigger) || (bb && bb->signature.trigger)) {
        TriggerDepth(ta, v, pa, pb);
        return true;
    }
    return exact.calcPenDepth(simplex, a, b, ta, tb, v, pa, pb, draw);
}

void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    const Body* a = BodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const Body* b = BodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    const std::uint64_t step = static_cast<const Dispatcher&>(dispatcher).impl->step;
    // Two bodies that are not dynamic and have not changed since the last step would give the same
    // contacts again. Returning early leaves their old manifold in place, so CollectPairs still
    // finds the overlap. A pair without an algorithm has not been tested yet and must go through
    // once.
    if (pair.m_algorithm && a && b && a->signature.kind != BodyKind::Dynamic &&
        b->signature.kind != BodyKind::Dynamic && a->changedAt < step && b->changedAt < step)
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        RemoveFromWorld(*b);
}

// Decides whether Bullet keeps a pair at all; a rejected pair reaches neither the narrow phase nor
// the callbacks. Colliders on one object are never paired, and a trigger pair needs at least one
// side that moves, so a static trigger does not report a static wall.
bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Body* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Body* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (&a->collider->gameObject() == &b->collider->gameObject()) return false;
    if (!impl->LayersCollide(a->signature.layer, b->signature.layer)) return false;
    if (a->signature.trigger || b->signature.trigger) return a->moves() || b->moves();
    // Solid pairs matter only when something is simulated.
    return a->signature.kind == BodyKind::Dynamic || b->signature.kind == BodyKind::Dynamic;
}

// The constraint has to leave the Bullet world before it is freed, as the world holds a plain
// pointer to it. With the link cleared, the next SyncJoints tries to connect it afresh.
void PhysicsWorld::Impl::DropConstraint(JointLink& link) {
    if (link.constraint) world.removeConstraint(link.constraint.get());
    link.constraint.reset();
    link.a = link.b = nullptr;
}

void PhysicsWorld::Impl::SyncJoints() {
    // Gives null unless the Rigidbody is enabled and its collider has a body in the world. A joint
    // with such a side simply waits and is tried again each step.
    auto bodyOf = [](const Rigidbody* rb) -> btRigidBody* {
        const Collider* c = rb && rb->enabled() ? rb->collider() : nullptr;
        return c && c->body_ ? c->body_->rigid() : nullptr;
    };
    for (JointLink& link : joints) {
        Joint& j = *link.joint;
        btRigidBody* a = bodyOf(j.GetComponent<Rigidbody>());
        btRigidBody* b = bodyOf(j.connectedBody.Get());
        // The comparison is between Bullet bodies, not Rigidbody components, so a side that now
        // resolves to a different body gets a new constraint.
        if (a == link.a && b == link.b && link.constraint) continue;
        DropConstraint(link);
        if (!a || !b || a == b) continue;
        const glm::vec3 pivot = j.transform().TransformPoint(j.anchor);
        // The anchor's world point is stored in each body's own frame, so the poses at this moment
        // define the connection. With the anchor at (0, 2, 0) and an unrotated body at (0, 5, 0),
        // that body's pivot is (0, -3, 0).
        const btVector3 inA = a->getWorldTransform().inverse() * ToBt(pivot);
        const btVector3 inB = b->getWorldTransform().inverse() * ToBt(pivot);
        link.constraint = std::make_unique<btPoint2PointConstraint>(*a, *b, inA, inB);
        world.addConstraint(link.constraint.get(), true);
        link.a = a;
        link.b = b;
    }
}

// Rebuilds `next` from Bullet's contact manifolds, one entry for each touching pair of colliders.
// Diff then compares it with `current`.
void PhysicsWorld::Impl::CollectPairs() {
    next.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int contacts = m->getNumContacts();
        if (contacts == 0) continue;
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        if (!a || !b) continue;
        int deepest = 0;
        for (int k = 1; k < contacts; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        const bool trigger = a->signature.trigger || b->signature.trigger;
        // Bullet also keeps contact points across a small gap. A solid pair counts with those, a
        // trigger pair only from distance 0 down.
        if (trigger && cp.getDistance() > 0.0f) continue; // near, not touching
        Pair p;
        p.trigger = trigger;
        // The lower and higher serial form a key that does not depend on which body Bullet lists
        // first. The callback order is separate: a lone trigger goes first, otherwise the lower
        // serial does. A trigger with serial 7 and a solid with serial 3 give lo 3 and hi 7, with
        // the trigger as first.
        p.lo = std::min(a->collider->serial_, b->collider->serial_);
        p.hi = std::max(a->collider->serial_, b->collider->serial_);
        bool aFirst = a->collider->serial_ < b->collider->serial_;
        if (trigger && a->signature.trigger != b->signature.trigger) aFirst = a->signature.trigger;
        Body* first = aFirst ? a : b;
        Body* second = aFirst ? b : a;
        p.first = first->collider;
        p.second = second->collider;
        if (!trigger) {
            // Bullet's normal points from body 1 to body 0.
            const glm::vec3 n = ToGlm(cp.m_normalWorldOnB);
            // Stored as pointing towards `first`; SendCollision flips it for the other side.
            p.normal = aFirst ? n : -n;
            p.point = ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            // The solver has already changed a dynamic body's velocity by now, so the speed of the
            // impact comes from the value saved before the step. Static bodies and controllers
            // count as standing still.
            auto velocity = [](const Body& body) {
                if (body.signature.kind == BodyKind::Dynamic) return body.velocityBeforeStep;
                if (body.signature.kind == BodyKind::Kinematic)
                    return ToGlm(body.rigid()->getLinearVelocity());
                return glm::vec3(0.0f);
            };
            p.firstVelocity = velocity(*first);
            p.secondVelocity = velocity(*second);
        }
        next.push_back(std::move(p));
    }
    // Diff walks both lists in this order and Find searches it by halves, so the sort key must
    // stay the same in all three. Duplicates have to go too, or one pair would raise two events.
    std::sort(next.begin(), next.end(),
              [](const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
    next.erase(std::unique(next.begin(), next.end(),
                           [](const Pair& x, const Pair& y) { return x.lo == y.lo && x.hi == y.hi; }),
               next.end());
}

// Merges the two sorted lists. With trigger pairs (1,2) and (1,5) in `current`, both already told,
// and (1,5) and (3,4) in `next`, the result is Exit for (1,2), Stay for (1,5) and Enter for (3,4).
// Solid pairs raise Collide when they start and nothing while they last or when they end.
void PhysicsWorld::Impl::Diff() {
    events.clear();
    std::size_t i = 0, j = 0;
    auto less = [](const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; };
    while (i < current.size() || j < next.size()) {
        if (j == next.size() || (i < current.size() && less(current[i], next[j]))) {
            if (current[i].trigger && current[i].told) events.push_back({EventKind::Exit, current[i]});
            ++i;
        } else if (i == current.size() || less(next[j], current[i])) {
            events.push_back({next[j].trigger ? EventKind::Enter : EventKind::Collide, next[j]});
            ++j;
        } else {
            Pair& p = next[j];
            if (p.trigger != current[i].trigger) {
                // Switched between trigger and solid: the old kind ends, the new one begins.
                if (current[i].trigger && current[i].told) events.push_back({EventKind::Exit, current[i]});
                events.push_back({p.trigger ? EventKind::Enter : EventKind::Collide, p});
            } else {
                // The new entry takes over who has been told. If neither side has heard of the
                // pair yet, it gets its first event now instead of a Stay.
                p.told = current[i].told;
                if (!p.told)
                    events.push_back({p.trigger ? EventKind::Enter : EventKind::Collide, p});
                else if (p.trigger)
                    events.push_back({EventKind::Stay, p});
            }
            ++i;
            ++j;
        }
    }
    // Swapped before Dispatch runs, so that Find and Unregister work on the pairs of this step
    // while handlers are called.
    current.swap(next);
}

// Returns null once the pair has left `current`. The pointer holds only until the list changes,
// which any handler can cause by disabling a collider.
PhysicsWorld::Impl::Pair* PhysicsWorld::Impl::Find(std::uint64_t lo, std::uint64_t hi) {
    auto it = std::lower_bound(current.begin(), current.end(), std::make_pair(lo, hi),
                               [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                   return p.lo != k.first ? p.lo < k.first : p.hi < k.second;
                               });
    return it != current.end() && it->lo == lo && it->hi == hi ? &*it : nullptr;
}

void PhysicsWorld::Impl::SendTrigger(EventKind kind, Collider& receiver, Collider& other) {
    GameObject& go = receiver.gameObject();
    Ref<GameObject> alive(&go);
    Ref<Collider> otherAlive(&other);
    // The count is taken before the first handler runs, so components appended by a handler do not
    // lengthen this round. The second bound covers a list that has shrunk, and the Refs end the
    // loop when the object or the other collider is gone.
    const std::size_t count = go.components().size();
    for (std::size_t i = 0; i < count && alive && otherAlive && i < go.components().size(); ++i) {
        Component& c = *go.components()[i];
        if (c.isBeingDestroyed()) continue;
        // An exception is logged and swallowed here, so one failing handler does not keep the
        // remaining components or pairs from their events.
        try {
            if (kind == EventKind::Enter)
                c.OnTriggerEnter(other);
            else if (kind == EventKind::Stay)
                c.OnTriggerStay(other);
            else
                c.OnTriggerExit(other);
        } catch (const std::exception& e) {
            Log::Error("trigger callback of a component on '" + go.name + "': " + e.what());
        } catch (...) {
            Log::Error("trigger callback of a component on '" + go.name + "' failed");
        }
    }
}

void PhysicsWorld::Impl::SendCollision(const Pair& p, bool toFirst) {
    Collider* receiver = toFirst ? p.first.Get() : p.second.Get();
    Collider* other = toFirst ? p.second.Get() : p.first.Get();
    if (!receiver || !other) return;
    Collision collision;
    collision.collider = other;
    collision.gameObject = &other->gameObject();
    collision.rigidbody = other->attachedRigidbody();
    collision.point = p.point;
    collision.normal = toFirst ? p.normal : -p.normal;
    // Taken as the other's velocity minus the receiver's. If `first` falls at (0, -4, 0) onto a
    // static floor, it receives (0, 4, 0) and the floor receives (0, -4, 0).
    collision.relativeVelocity =
        toFirst ? p.secondVelocity - p.firstVelocity : p.firstVelocity - p.secondVelocity;
    GameObject& go = receiver->gameObject();
    Ref<GameObject> alive(&go);
    Ref<Collider> otherAlive(other);
    const std::size_t count = go.components().size();
    for (std::size_t i = 0; i < count && alive && otherAlive && i < go.components().size(); ++i) {
        Component& c = *go.components()[i];
        if (c.isBeingDestroyed()) continue;
        try {
            c.OnCollisionEnter(collision);
        } catch (const std::exception& e) {
            Log::Error("OnCollisionEnter of a component on '" + go.name + "': " + e.what());
        } catch (...) {
            Log::Error("OnCollisionEnter of a component on '" + go.name + "' failed");
        }
    }
}

// Sends the events that Diff queued, in pair order. In `told`, bit 1 stands for the first side and
// bit 2 for the second.
void PhysicsWorld::Impl::Dispatch() {
    for (std::size_t k = 0; k < events.size(); ++k) {
        const Event& e = events[k];
        Collider* first = e.pair.first.Get();
        Collider* second = e.pair.second.Get();
        if (!first || !second) continue;
        const std::uint64_t lo = e.pair.lo, hi = e.pair.hi;
        switch (e.kind) {
        case EventKind::Exit:
            // An Exit goes only to a side that was told of the overlap, and the Refs are tested
            // again because the first side's handlers may have destroyed a collider.
            if (e.pair.told & 1u) SendTrigger(EventKind::Exit, *first, *second);
            if ((e.pair.told & 2u) && e.pair.first && e.pair.second)
                SendTrigger(EventKind::Exit, *second, *first);
            break;
        case EventKind::Enter:
        case EventKind::Stay:
            if (Pair* p = Find(lo, hi)) {
                // Marked before the call: if the handler disables one of the colliders, Unregister
                // sends Exit just to the sides whose bit is set.
                p->told |= 1u;
                SendTrigger(e.kind, *first, *second);
            }
            // Looked up again since the first side's handlers may have ended the pair; the second
            // side then hears nothing of it.
            if (Pair* p = Find(lo, hi); p && e.pair.first && e.pair.second) {
                p->told |= 2u;
                SendTrigger(e.kind, *second, *first);
            }
            break;
        case EventKind::Collide:
            if (Pair* p = Find(lo, hi)) {
                p->told = 3u;
                // A handler can erase entries from `current` and leave `p` dangling, so both sides
                // are served from a copy.
                const Pair copy = *p;
                SendCollision(copy, true);
                SendCollision(copy, false);
            }
            break;
        }
    }
    events.clear();
}

// ---------------------------------------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene)
    , impl_(std::make_unique<Impl>(*this)) {}

// Clears the back pointers of colliders that are still registered, which would otherwise point to
// freed bodies.
PhysicsWorld::~PhysicsWorld() {
    for (auto& b : impl_->bodies)
        b->collider->body_ = nullptr;
}

void PhysicsWorld::Register(Collider& c) {
    if (c.body_) return;
    Impl& I = *impl_;
    // A collider keeps its serial when it is disabled and enabled again, and with it its place in
    // the order of pairs and query results.
    if (c.serial_ == 0) c.serial_ = I.nextSerial++;
    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    b.collider = &c;
    b.controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    // Lets Unregister find the slot without a search. The Body itself lives on the heap, so its
    // address in `body_` stays valid when the vector grows.
    b.index = I.bodies.size();
    I.bodies.push_back(std::move(owned));
    c.body_ = &b;
    // Built at the next step or query, so that fields set right after AddComponent count.
    I.pending.push_back(&b);
}

void PhysicsWorld::Unregister(Collider& c) {
    Impl& I = *impl_;
    Body* b = c.body_;
    if (!b) return;
    // Read now, because the body is freed by the pop_back below.
    const bool drove = b->rigidbody != nullptr;
    I.RemoveFromWorld(*b);
    std::erase(I.pending, b);
    c.body_ = nullptr;
    const std::size_t index = b->index;
    // Fills the hole with the last body instead of shifting the rest: removing index 1 of 4 moves
    // the body at 3 to 1, and its stored index must follow.
    if (index + 1 != I.bodies.size()) {
        std::swap(I.bodies[index], I.bodies.back());
        I.bodies[index]->index = index;
    }
    I.bodies.pop_back();

    // The pairs are copied out and erased before any handler runs, since a handler may itself
    // unregister colliders and change `current`.
    std::vector<Impl::Pair> gone;
    const std::uint64_t serial = c.serial_;
    for (auto& p : I.current)
        if (p.lo == serial || p.hi == serial) gone.push_back(p);
    if (!gone.empty())
        std::erase_if(I.current, [&](const Impl::Pair& p) { return p.lo == serial || p.hi == serial; });

    // Another collider on the object may now be the one its Rigidbody drives.
    if (drove && !c.gameObject().isBeingDestroyed())
        for (Collider* other : c.gameObject().GetComponents<Collider>())
            if (other != &c && other->body_) Refresh(*other);

    // While the scene closes, the pairs are dropped without sending Exit.
    if (scene_.isClosing()) return;
    for (const Impl::Pair& p : gone) {
        if (!p.trigger) continue;
        Collider* first = p.first.Get();
        Collider* second = p.second.Get();
        if (first && second && (p.told & 1u)) I.SendTrigger(Impl::EventKind::Exit, *first, *second);
        // Fetched again, as the first side's handlers may have destroyed either collider.
        first = p.first.Get();
        second = p.second.Get();
        if (first && second && (p.told & 2u)) I.SendTrigger(Impl::EventKind::Exit, *second, *first);
    }
}

void PhysicsWorld::Refresh(Collider& c) {
    // A body that is still pending needs no rebuild: it has no Bullet object yet and will be built
    // from the present fields.
    if (c.body_ && c.body_->object) impl_->Rebuild(*c.body_);
}

void PhysicsWorld::AddJoint(Joint& joint) {
    impl_->joints.push_back({&joint, nullptr, nullptr, nullptr});
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    // The constraint is taken out of the Bullet world before the link that owns it is erased.
    std::erase_if(impl_->joints, [&](Impl::JointLink& link) {
        if (link.joint != &joint) return false;
        impl_->DropConstraint(link);
        return true;
    });
}

// The order matters: joints need the bodies that Sync has brought up to date, pairs need the
// contacts of the finished simulation, and handlers run last, when the pair list is complete.
void PhysicsWorld::FixedStep(Scene& scene) {
    Impl& I = *impl_;
    I.Sync();
    I.SyncJoints();
    I.world.simulating = I.anyDynamic || I.world.getNumConstraints() > 0;
    // With 0 as the maximum of substeps Bullet takes one step of exactly the given time, without
    // accumulating or interpolating.
    I.world.stepSimulation(scene.time.fixedDeltaTime, 0, scene.time.fixedDeltaTime);
    // Raised after the simulation: a body whose changedAt equals the old number was still tested
    // by NearCallback in this step and may be skipped from the next one on.
    ++I.step;
    I.WriteBack();
    I.CollectPairs();
    I.Diff();
    I.Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->bodies.size();
}

std::size_t PhysicsWorld::triggerPairCount() const {
    std::size_t n = 0;
    for (const auto& p : impl_->current)
        n += p.trigger ? 1 : 0;
    return n;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InWorldLayer(a) || !InWorldLayer(b)) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    // Both directions are written to keep the matrix symmetric: for layers 8 and 9, bit 9 of row 8
    // and bit 8 of row 9.
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        if (ignore)
            impl_->matrix[x] &= ~(1u << y);
        else
            impl_->matrix[x] |= 1u << y;
    }
    // Bullet asks the filter only when a pair forms, so pairs it already holds do not notice the
    // new matrix by themselves.
    impl_->matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!InWorldLayer(a) || !InWorldLayer(b)) return false;
    return !impl_->LayersCollide(a, b);
}

namespace {

// Queries read the colliders' fields as they are now, not as of the last step.
bool Accepts(const btBroadphaseProxy* proxy, LayerMask mask, bool triggers) {
    const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b) return false;
    if (!(mask & LayerBit(b->collider->gameObject().layer))) return false;
    // A controller counts as solid even if its isTrigger is set, so it is accepted when triggers
    // are left out.
    return triggers || !b->collider->isTrigger() || b->signature.kind == BodyKind::Controller;
}

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, LayerMask m, bool t)
        : ClosestRayResultCallback(from, to)
        , mask(m)
        , triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
    LayerMask mask;
    bool triggers;
};

struct AllRays final : btCollisionWorld::AllHitsRayResultCallback {
    AllRays(const btVector3& from, const btVector3& to, LayerMask m, bool t)
        : AllHitsRayResultCallback(from, to)
        , mask(m)
        , triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
    LayerMask mask;
    bool triggers;
};

struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(LayerMask m, bool t, const btCollisionObject* p)
        : mask(m)
        , triggers(t)
        , probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe as either side, so the other object has to be picked out. One
        // collider can be added several times, once per contact point; OverlapSphere removes the
        // repeats.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        if (Body* body = BodyOf(other)) hits.push_back(body->collider);
        return 0;
    }
    LayerMask mask;
    bool triggers;
    const btCollisionObject* probe;
    std::vector<Collider*> hits;
};

} // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask layerMask, TriggerQuery triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                           TriggerQuery triggers) {
    if (autoSyncTransforms) SyncTransforms();
    impl_->BuildPending();
    // A zero direction has no ray to follow. The negated comparison also turns away a NaN
    // distance, and `hit` stays untouched whenever the result is false.
    if (glm::dot(ray.direction, ray.direction) == 0.0f || !(maxDistance > 0.0f)) return false;
    // An infinite distance would give Bullet an unusable end point, so the ray is cut at kFarRay.
    const float length = std::min(maxDistance, kFarRay);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    const bool withTriggers =
        triggers == TriggerQuery::Collide || (triggers == TriggerQuery::UseGlobal && queriesHitTriggers);
    ClosestRay cb(from, to, layerMask, withTriggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Body* body = BodyOf(cb.m_collisionObject);
    if (!body) return false;
    hit.collider = body->collider;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // Bullet reports the hit as a fraction of the ray: 0.2 on a length of 50 gives 10.
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                                 TriggerQuery triggers) {
    std::vector<RaycastHit> out;
    if (autoSyncTransforms) SyncTransforms();
    impl_->BuildPending();
    if (glm::dot(ray.direction, ray.direction) == 0.0f || !(maxDistance > 0.0f)) return out;
    const float length = std::min(maxDistance, kFarRay);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    const bool withTriggers =
        triggers == TriggerQuery::Collide || (triggers == TriggerQuery::UseGlobal && queriesHitTriggers);
    AllRays cb(from, to, layerMask, withTriggers);
    impl_->world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        Body* body = BodyOf(cb.m_collisionObjects[i]);
        if (!body) continue;
        out.push_back({ToGlm(cb.m_hitPointWorld[i]), glm::normalize(ToGlm(cb.m_hitNormalWorld[i])),
                       cb.m_hitFractions[i] * length, body->collider});
    }
    // Bullet reports hits in the order it visits the objects, not by distance.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                        LayerMask layerMask, TriggerQuery triggers) {
    out.clear();
    if (autoSyncTransforms) SyncTransforms();
    impl_->BuildPending();
    // A zero or negative radius is raised to kMinExtent, so the query still tests a small sphere.
    btSphereShape shape(std::max(radius, kMinExtent));
    // The probe is not added to the world, so it leaves no trace there; contactTest just compares
    // it with what is.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const bool withTriggers =
        triggers == TriggerQuery::Collide || (triggers == TriggerQuery::UseGlobal && queriesHitTriggers);
    Overlaps cb(layerMask, withTriggers, &probe);
    impl_->world.contactTest(&probe, cb);
    // Sorting by serial makes the result order repeatable and puts repeats side by side, which
    // std::unique depends on.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](Collider* a, Collider* b) { return a->serial_ < b->serial_; });
    cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end()), cb.hits.end());
    out = std::move(cb.hits);
    return out.size();
}

} // namespace Velmora
