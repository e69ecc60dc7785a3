// How colliders become Bullet objects, and how their poses and boxes reach the world each step.

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace Velmora {

using namespace PhysicsDetail;

namespace {

// Bakes the scale into the shape's own lengths, so a new scale needs a new shape. The kMinExtent
// floor keeps a shape with zero size or a flattened scale from vanishing.
std::unique_ptr<btCollisionShape> MakeShape(const BodySignature& s) {
    const glm::vec3 k = s.scale;
    switch (s.shapeKind) {
    case 1: // sphere
        return std::make_unique<btSphereShape>(std::max(s.radius * std::max({k.x, k.y, k.z}), kMinExtent));
    case 2: { // capsule
        const int axis = s.direction;
        // Bullet's capsule height leaves out the two caps. Along y with radius 0.5, height 2 and
        // scale (1, 2, 3), the wider side axis gives radius 1.5 and the cylinder is 2 * 2 - 3 = 1.
        // A capsule shorter than its caps gets a cylinder of 0 and so becomes a sphere.
        const float r = std::max(s.radius * std::max(k[(axis + 1) % 3], k[(axis + 2) % 3]), kMinExtent);
        const float cylinder = std::max(s.height * k[axis] - 2.0f * r, 0.0f);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    default: {
        // Bullet takes half extents: a size of 2 at scale 3 gives 3.
        const glm::vec3 half = glm::max(s.size * k * 0.5f, glm::vec3(kMinExtent));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // A margin larger than the box would swell it.
        box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
        return box;
    }
    }
}

Collider& ColliderOf(const Body& b) {
    return *b.collider;
}

} // namespace

// Snapshot of what the Bullet object is built from. b.controller and b.rigidbody must be set
// beforehand, as they decide the kind, with the controller winning over a Rigidbody. A field added
// here must be compared in SignatureHolds as well, or a change to it goes unnoticed.
BodySignature PhysicsWorld::Impl::SignatureOf(const Body& b) const {
    Collider& c = ColliderOf(b);
    const Collider::ShapeData d = c.shapeData();
    BodySignature s;
    if (b.controller)
        s.kind = BodyKind::Controller;
    else if (b.rigidbody)
        s.kind = b.rigidbody->isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
    s.trigger = c.isTrigger() && s.kind != BodyKind::Controller;
    s.layer = InWorldLayer(c.gameObject().layer) ? c.gameObject().layer : 0;
    s.shapeKind = static_cast<int>(d.kind);
    s.size = d.size;
    s.radius = d.radius;
    s.height = d.height;
    s.direction = d.direction;
    // Mirrored (negative) scales must still give positive lengths.
    s.scale = glm::abs(c.transform().lossyScale());
    s.center = c.center();
    if (b.rigidbody) {
        s.mass = b.rigidbody->mass();
        s.freezeRotation = b.rigidbody->freezeRotation();
    }
    return s;
}

// The same answer as SignatureOf(b) == b.signature without building one: every body asks every step.
bool PhysicsWorld::Impl::SignatureHolds(const Body& b) const {
    const BodySignature& s = b.signature;
    BodyKind kind = BodyKind::Static;
    if (b.controller)
        kind = BodyKind::Controller;
    else if (b.rigidbody)
        kind = b.rigidbody->isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
    const Collider& c = ColliderOf(b);
    const int layer = c.gameObject().layer;
    if (kind != s.kind || (c.isTrigger() && kind != BodyKind::Controller) != s.trigger ||
        (InWorldLayer(layer) ? layer : 0) != s.layer)
        return false;
    const Collider::ShapeData d = c.shapeData();
    if (static_cast<int>(d.kind) != s.shapeKind || !(d.size == s.size) || d.radius != s.radius ||
        d.height != s.height || d.direction != s.direction || !(c.center() == s.center))
        return false;
    // A scale change changes the pose version too: the kept version vouches for the scale.
    const Transform& t = c.transform();
    if (t.poseVersion() != b.poseVersion && !(glm::abs(t.lossyScale()) == s.scale)) return false;
    if (b.rigidbody)
        return b.rigidbody->mass() == s.mass && b.rigidbody->freezeRotation() == s.freezeRotation;
    // Without a Rigidbody, SignatureOf leaves mass and freezeRotation at their defaults.
    return s.mass == 0.0f && !s.freezeRotation;
}

// Moves from the Transform's origin to the shape's centre. At position (0, 1, 0) with offset (0,
// 0.5, 0), a quarter turn about z puts the centre at (-0.5, 1, 0). A controller's offset turns in
// the same way, but its shape itself stays upright.
btTransform PhysicsWorld::Impl::BulletPose(const Body& b, const glm::vec3& position,
                                           const glm::quat& rotation) const {
    if (b.signature.kind == BodyKind::Controller)
        return btTransform(btQuaternion::getIdentity(), ToBt(position + rotation * b.offset));
    return btTransform(ToBt(rotation), ToBt(position + rotation * b.offset));
}

void PhysicsWorld::Impl::RemoveFromWorld(Body& b) {
    // The proxy goes away with the object and its address may be used again, so a kept pointer
    // could match a different proxy.
    b.restingProxy = nullptr;
    if (!b.object) return;
    // Constraints go before their bodies; SyncJoints makes them again for the rebuilt ones.
    if (const btRigidBody* rb = b.rigid())
        for (JointLink& link : joints)
            if (link.a == rb || link.b == rb) DropConstraint(link);
    // Rebuild gives these velocities to the new body, so changing the mass in mid-fall does not
    // stop the fall.
    if (btRigidBody* rb = b.rigid(); rb && b.rigidbody && b.signature.kind == BodyKind::Dynamic) {
        b.rigidbody->velocity_ = ToGlm(rb->getLinearVelocity());
        b.rigidbody->angularVelocity_ = ToGlm(rb->getAngularVelocity());
    }
    // The world points to the object and the object to its shape, so they are let go in that
    // order.
    world.removeCollisionObject(b.object.get());
    b.object.reset();
    b.shape.reset();
}

// Removal comes first because it needs the old Rigidbody and the old signature to save velocities.
// The Rigidbody is then looked up again before SignatureOf, which reads the kind from it.
void PhysicsWorld::Impl::Rebuild(Body& b) {
    RemoveFromWorld(b);
    Collider& c = ColliderOf(b);
    b.rigidbody = c.attachedRigidbody();
    // A disabled Rigidbody counts as none, which makes the collider static.
    if (b.rigidbody && !b.rigidbody->active_) b.rigidbody = nullptr;
    const BodyKind previous = b.signature.kind;
    b.signature = SignatureOf(b);
    b.fieldsChanged = false;
    const BodySignature& s = b.signature;
    b.shape = MakeShape(s);
    b.shape->setUserPointer(&b);
    // Scaled but not rotated; BulletPose and WriteBack turn it by the current rotation.
    b.offset = s.center * s.scale;
    b.position = c.transform().position();
    b.rotation = c.transform().rotation();
    b.poseVersion = c.transform().poseVersion();
    MarkChanged(b);
    const btTransform pose = BulletPose(b, b.position, b.rotation);

    int flags = 0;
    if (s.kind == BodyKind::Kinematic || s.kind == BodyKind::Dynamic) {
        Rigidbody& rb = *b.rigidbody;
        // RemoveFromWorld has just stored the dynamic velocities. They are dropped so that a later
        // switch back to dynamic does not resume the old motion.
        if (s.kind == BodyKind::Kinematic && previous == BodyKind::Dynamic)
            rb.velocity_ = rb.angularVelocity_ = {};
        // Bullet takes mass 0 to mean a body that forces cannot move, so a dynamic one needs a
        // mass above it.
        const float mass = s.kind == BodyKind::Dynamic ? std::max(rb.mass(), 1.0e-4f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) b.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.5f;
        auto body = std::make_unique<btRigidBody>(info);
        // Gyroscopic terms cost a third of a step and nothing in the game spins fast enough to need them.
        body->setFlags((body->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                       ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        if (s.kind == BodyKind::Kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Bullet would otherwise let it fall asleep and stop following its pose.
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            body->setLinearVelocity(ToBt(rb.velocity_));
            body->setAngularVelocity(ToBt(rb.angularVelocity_));
            // With a zero angular factor neither contacts nor torques can turn the body.
            if (s.freezeRotation) body->setAngularFactor(0.0f);
        }
        b.object = std::move(body);
    } else {
        b.object = std::make_unique<btCollisionObject>();
        b.object->setCollisionShape(b.shape.get());
        b.object->setWorldTransform(pose);
        flags |= s.kind == BodyKind::Controller ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                : btCollisionObject::CF_STATIC_OBJECT;
        b.object->setActivationState(DISABLE_DEACTIVATION);
    }
    // Overlaps are still detected, but nothing is pushed apart.
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Added to the flags already there, since the btRigidBody constructor sets some of its own
    // from the mass.
    b.object->setCollisionFlags(b.object->getCollisionFlags() | flags);
    b.object->setUserPointer(&b);
    // The masks are given explicitly because Bullet's defaults keep static and kinematic objects
    // from pairing with each other.
    if (btRigidBody* rb = b.rigid())
        world.addRigidBody(rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    else
        world.addCollisionObject(b.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

// Builds only the waiting colliders, without the full pass of Sync. A body listed twice is built
// once, as its object exists the second time.
void PhysicsWorld::Impl::BuildPending() {
    for (Body* b : pending)
        if (!b->object) Rebuild(*b);
    pending.clear();
}

void PhysicsWorld::Impl::World::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
        const Body* b = BodyOf(object);
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        // A matching proxy means the box was worked out for this very proxy and the pose has not
        // changed since, so computing it again can be skipped.
        if (b && proxy && b->restingProxy == proxy) {
            // Whoever sets a resting body's pose works its box out at once (the sync, a controller's move);
            // Bullet moves only simulated bodies.
            assert(std::memcmp(&object->getWorldTransform(), &b->boxPose, sizeof(btTransform)) == 0);
            KeepBox(*proxy);
        } else {
            UpdateBox(*object);
        }
    }
}

void PhysicsWorld::Impl::World::UpdateBox(btCollisionObject& object) {
    updateSingleAabb(&object);
    Body* b = BodyOf(&object);
    // Dynamic bodies are moved by the simulation, so their boxes are not kept and get computed
    // again on each update while awake.
    if (!b || b->signature.kind == BodyKind::Dynamic) return;
    b->restingProxy = object.getBroadphaseHandle();
    b->boxPose = object.getWorldTransform();
}

// The same as setAabb with the box the proxy holds: that box is inside the proxy's tree leaf, so the tree
// and the pairs stay as they are and only the stage lists change. A proxy the broadphase has moved to its
// set of still ones goes back through setAabb.
void PhysicsWorld::Impl::World::KeepBox(btBroadphaseProxy& proxy) {
    auto& bp = static_cast<btDbvtBroadphase&>(*m_broadphasePairCache);
    auto& p = static_cast<btDbvtProxy&>(proxy);
    if (p.stage == btDbvtBroadphase::STAGECOUNT) {
        bp.setAabb(&proxy, proxy.m_aabbMin, proxy.m_aabbMax, m_dispatcher1);
        return;
    }
    // setAabb counts its calls here too, and the broadphase sets its workload by the share of
    // calls that changed the tree.
    ++bp.m_updates_call;
    btDbvtProxy*& from = bp.m_stageRoots[p.stage];
    // Unlinks the proxy from its stage's list: links[0] is the previous entry, links[1] the next,
    // and an entry with no previous one is the list's head.
    if (p.links[0])
        p.links[0]->links[1] = p.links[1];
    else
        from = p.links[1];
    if (p.links[1]) p.links[1]->links[0] = p.links[0];
    // Puts it at the head of the current stage's list. A proxy left in an old stage would be taken
    // for a still one and moved to the other tree. Both roots may be the same list, so the head is
    // read only after the unlinking.
    btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
    p.links[0] = nullptr;
    p.links[1] = to;
    if (to) to->links[0] = &p;
    to = &p;
    p.stage = bp.m_stageCurrent;
}

// Brings each body in line with its components: rebuilds it if its fields changed, otherwise
// passes on a moved pose, then gives dynamic bodies their gravity, damping and forces for the
// coming step.
void PhysicsWorld::Impl::Sync() {
    // The loop below builds bodies that have no object yet, so this list is not needed.
    pending.clear();
    if (matrixChanged) {
        matrixChanged = false;
        for (auto& b : bodies)
            if (b->object) {
                // Bullet keeps the pairs it has already accepted. The refresh makes a new proxy,
                // so pairs are filtered again under the new matrix and the remembered proxy is out
                // of date.
                world.refreshBroadphaseProxy(b->object.get());
                b->restingProxy = nullptr;
            }
    }
    const btVector3 gravity = ToBt(owner.gravity);
    bool dynamic = false;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Body& b = *bodies[i];
        Collider& c = ColliderOf(b);
        const bool posed = c.transform().poseVersion() != b.poseVersion;
        // The fields are read again only when one was set (a controller's sizes are plain fields) or the
        // layer changed; a moved pose can only have brought a new scale.
        bool rebuild = !b.object;
        if (!rebuild && (b.fieldsChanged || b.controller || c.gameObject().layer != b.signature.layer))
            rebuild = !SignatureHolds(b);
        else if (!rebuild && posed)
            rebuild = !(glm::abs(c.transform().lossyScale()) == b.signature.scale);
        b.fieldsChanged = false;
        if (rebuild) {
            Rebuild(b);
        } else if (posed) {
            const glm::vec3 position = c.transform().position();
            const glm::quat rotation = c.transform().rotation();
            b.poseVersion = c.transform().poseVersion();
            // The version may change while the world pose stays equal; a sleeping body is then
            // left asleep.
            if (position != b.position || rotation != b.rotation) {
                b.position = position;
                b.rotation = rotation;
                const btTransform pose = BulletPose(b, position, rotation);
                b.object->setWorldTransform(pose);
                MarkChanged(b);
                // A dynamic body's interpolation pose jumps along with it, and waking lets it fall
                // from the new place. A kinematic body keeps its old interpolation pose, because
                // Bullet derives its velocity from the difference between the two.
                if (b.signature.kind == BodyKind::Dynamic) {
                    b.object->setInterpolationWorldTransform(pose);
                    b.object->activate(true);
                }
                // Must follow setWorldTransform: the box is computed from that pose, and
                // updateAabbs then relies on it.
                world.UpdateBox(*b.object);
                // Done on the first move only. UpdateBox has just noted the proxy that the refresh
                // replaces, so the note is cleared again.
                if (!b.moved && b.signature.kind == BodyKind::Static) {
                    b.moved = true; // zones may see it now: pair it again
                    b.restingProxy = nullptr;
                    world.refreshBroadphaseProxy(b.object.get());
                }
            }
        }
        if (b.signature.kind != BodyKind::Dynamic) {
            // Dropped rather than kept, or they would all strike at once when the body turns
            // dynamic.
            if (b.rigidbody) b.rigidbody->pendingForce_ = b.rigidbody->pendingTorque_ = {};
            continue;
        }
        dynamic = true;
        btRigidBody& body = *b.rigid();
        Rigidbody& rb = *b.rigidbody;
        body.setGravity(rb.useGravity ? gravity : btVector3(0, 0, 0));
        // Bullet's damping is the fraction of velocity lost per second, while drag is a decay
        // rate. Drag 1 gives 1 - e^-1 = 0.63, leaving 37% after one second; large drags approach 1
        // without passing it, and negative ones count as 0.
        const float linear = 1.0f - std::exp(-std::max(rb.drag, 0.0f));
        const float angular = 1.0f - std::exp(-std::max(rb.angularDrag, 0.0f));
        if (body.getLinearDamping() != linear || body.getAngularDamping() != angular)
            body.setDamping(linear, angular);
        // Handed over once and then cleared, so a steady push needs AddForce in each step. A
        // sleeping body has to be woken or the force would not move it.
        if (rb.pendingForce_ != glm::vec3(0.0f) || rb.pendingTorque_ != glm::vec3(0.0f)) {
            body.applyCentralForce(ToBt(rb.pendingForce_));
            body.applyTorque(ToBt(rb.pendingTorque_));
            body.activate(true);
            rb.pendingForce_ = rb.pendingTorque_ = {};
        }
        // Contacts change the velocity during the step; this keeps the one the body entered it
        // with.
        b.velocityBeforeStep = ToGlm(body.getLinearVelocity());
    }
    anyDynamic = dynamic;
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& bp : bodies) {
        Body& b = *bp;
        // A sleeping body has not moved, so its Transform is left untouched.
        if (b.signature.kind != BodyKind::Dynamic || !b.object || !b.object->isActive()) continue;
        btRigidBody& body = *b.rigid();
        const btTransform& t = body.getWorldTransform();
        const glm::quat rotation = glm::normalize(ToGlm(t.getRotation()));
        // Undoes BulletPose: the centre (-0.5, 1, 0) from its example leads back to (0, 1, 0).
        const glm::vec3 position = ToGlm(t.getOrigin()) - rotation * b.offset;
        Transform& tr = b.collider->transform();
        tr.SetPositionAndRotation(position, rotation);
        MarkChanged(b);
        // Read back from the Transform, not copied from the locals, because storing the pose may
        // round it. With the version kept too, the next Sync does not take this write for a move
        // made by hand.
        b.position = tr.position();
        b.rotation = tr.rotation();
        b.poseVersion = tr.poseVersion();
        b.rigidbody->velocity_ = ToGlm(body.getLinearVelocity());
        b.rigidbody->angularVelocity_ = ToGlm(body.getAngularVelocity());
    }
}

} // namespace Velmora
