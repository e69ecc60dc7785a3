/*
 * Runs two collision algorithms side by side on the same pair of shapes and requires identical
 * contacts at each pose. Walk keeps one algorithm of each kind alive along a whole path, because
 * contacts persist between steps and a difference may appear only later. It also classifies each
 * pose, so the test can prove that the shortcut cases came up and that the match was not won on
 * the full pass alone.
 */
#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace Velmora;
using namespace Velmora::PhysicsDetail;

namespace {

// Bullet's own pass and ours on twin manifolds, step after step: every contact must match bit for bit,
// or later steps could see a different overlap.
class TriggerPairAlgorithmTest : public ::testing::Test {
protected:
    // The order of these members matters: the dispatcher takes the address of config, and both
    // create functions take that of depth, so each must be built after what it points to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    PhysicsWorld::Impl::TriggerAwareDepth depth;
    btConvexConvexAlgorithm::CreateFunc bullet{&depth};
    TriggerPairAlgorithm::CreateFunc ours{&depth};
    // Reached through the zone shape's user pointer; its signature marks the zone as a trigger.
    Body zoneBody;

    struct Run {
        // How many poses were classified as each shortcut, and how many were walked in total.
        int apart = 0, inside = 0, steps = 0;
    };

    static bool Same(const btPersistentManifold& x, const btPersistentManifold& y) {
        if (x.getNumContacts() != y.getNumContacts()) return false;
        // Compares bytes, not values: 0.0 and -0.0 count as different, and the padding component
        // of a btVector3 is compared as well.
        auto same = [](const auto& u, const auto& v) { return std::memcmp(&u, &v, sizeof(u)) == 0; };
        for (int i = 0; i < x.getNumContacts(); ++i) {
            const btManifoldPoint& p = x.getContactPoint(i);
            const btManifoldPoint& q = y.getContactPoint(i);
            if (!same(p.m_localPointA, q.m_localPointA) || !same(p.m_localPointB, q.m_localPointB) ||
                !same(p.m_normalWorldOnB, q.m_normalWorldOnB) || !same(p.m_distance1, q.m_distance1) ||
                p.m_lifeTime != q.m_lifeTime)
                return false;
        }
        return true;
    }

    // Walks `walker` through the poses, the zone first or second in the pair.
    Run Walk(btCollisionShape& walker, const btTransform& zonePose, const std::vector<btTransform>& poses,
             bool zoneFirst, const std::string& what) {
        // Bullet takes half extents, so the zone is a cube with sides of 2.
        btBoxShape zone(btVector3(1.0f, 1.0f, 1.0f));
        zone.setMargin(0.04f);
        zoneBody.signature.trigger = true;
        zone.setUserPointer(&zoneBody);
        btCollisionObject zoneObject, walkerObject;
        zoneObject.setCollisionShape(&zone);
        zoneObject.setWorldTransform(zonePose);
        walkerObject.setCollisionShape(&walker);

        Run run;
        // Filled at the first pose and reused for the later ones, so old contacts carry over. The
        // poses must not be empty, since the cleanup below calls both entries.
        btCollisionAlgorithm* algorithms[2] = {};
        btPersistentManifold* manifolds[2] = {};
        // Kept outside the loop, so what the classification records at one pose is still there at
        // the next.
        GjkPlaneBook book;
        const GjkPlanes* last = nullptr;
        for (const btTransform& pose : poses) {
            walkerObject.setWorldTransform(pose);
            // The order decides which shape is body A, and with it the side a contact normal
            // refers to, so both orders need their own walk.
            btCollisionObject* first = zoneFirst ? &zoneObject : &walkerObject;
            btCollisionObject* second = zoneFirst ? &walkerObject : &zoneObject;
            // Built anew for each pose, as a wrapper refers to the object's transform of the
            // moment.
            btCollisionObjectWrapper a(nullptr, first->getCollisionShape(), first, first->getWorldTransform(),
                                       -1, -1);
            btCollisionObjectWrapper b(nullptr, second->getCollisionShape(), second,
                                       second->getWorldTransform(), -1, -1);
            // Index 0 is Bullet's algorithm and index 1 ours; both see the same wrappers before
            // the pose changes.
            for (int k = 0; k < 2; ++k) {
                btCollisionAlgorithmConstructionInfo info(&dispatcher, 0);
                info.m_manifold = nullptr; // the pass makes its own
                if (!algorithms[k])
                    algorithms[k] = (k == 0 ? static_cast<btCollisionAlgorithmCreateFunc&>(bullet) : ours)
                                        .CreateCollisionAlgorithm(info, &a, &b);
                btManifoldResult result(&a, &b);
                btDispatcherInfo dispatch;
                algorithms[k]->processCollision(&a, &b, dispatch, &result);
                // The result object ends with this pass, but the manifold belongs to the algorithm
                // and lives on until the cleanup.
                manifolds[k] = result.getPersistentManifold();
            }
            // Done only to count cases, after both passes have run, using the threshold of
            // Bullet's manifold.
            const TriggerPairCase c =
                ClassifyTriggerPair(a, b, manifolds[0]->getContactBreakingThreshold(), book, last);
            run.apart += c == TriggerPairCase::Apart;
            run.inside += c == TriggerPairCase::Inside;
            ++run.steps;
            EXPECT_TRUE(Same(*manifolds[0], *manifolds[1])) << what << " at step " << run.steps;
        }
        for (btCollisionAlgorithm* algorithm : algorithms) {
            // The create functions construct the algorithm in memory from the dispatcher, so the
            // destructor is called by hand and the memory goes back there; delete would be wrong.
            // The destructor also releases the manifold.
            algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(algorithm);
        }
        return run;
    }
};

btTransform Yaw(float radians, const btVector3& at) {
    return btTransform(btQuaternion(btVector3(0, 1, 0), radians), at);
}

TEST_F(TriggerPairAlgorithmTest, ContactsMatchBulletsOwnPassOnEveryPath) {
    btSphereShape sphere(0.35f);
    btCapsuleShape capsule(0.3f, 1.0f);
    struct Path {
        // Names the path in a failure message.
        const char* name;
        btVector3 from, to;
    };
    // Straight through, along a diagonal plane of the box (where GJK stops short), slowly out across the
    // boundary (contacts kept from earlier steps decide there), and standing still deep inside.
    const std::vector<Path> paths = {
        {"through", {-3.0f, 0.1f, 0.2f}, {3.0f, 0.1f, 0.2f}},
        {"diagonal", {-2.5f, -0.3f, -2.5f}, {2.5f, -0.3f, 2.5f}},
        {"slow exit", {0.2f, 0.0f, 0.0f}, {1.8f, 0.0f, 0.0f}},
        {"at rest", {0.1f, 0.0f, -0.1f}, {0.1f, 0.0f, -0.1f}},
    };
    // A fixed seed repeats the same jitter on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.004f, 0.004f);
    int apart = 0, inside = 0;
    for (btCollisionShape* walker :
         {static_cast<btCollisionShape*>(&sphere), static_cast<btCollisionShape*>(&capsule)})
        for (float zoneYaw : {0.0f, 0.7f})
            for (bool zoneFirst : {true, false})
                for (const Path& path : paths) {
                    const btTransform zone = Yaw(zoneYaw, btVector3(0.5f, 1.0f, -0.5f));
                    std::vector<btTransform> poses;
                    // 301 poses, both ends included. Along the first path that is 0.02 per step,
                    // along the slow exit about 0.005.
                    for (int i = 0; i <= 300; ++i) {
                        // Up to 4 mm of jitter in x and z, so even the path at rest gives slightly
                        // different input at each step.
                        const btVector3 at = path.from.lerp(path.to, i / 300.0f) +
                                             btVector3(jitter(random), 0.0f, jitter(random));
                        // Paths are written in the zone's own space and zone(at) carries them into
                        // the world, so they cross the box alike at either yaw. The walker itself
                        // turns by 0.01 radians per step.
                        poses.push_back(Yaw(0.01f * i, zone(at)));
                    }
                    const Run run = Walk(*walker, zone, poses, zoneFirst, path.name);
                    apart += run.apart;
                    inside += run.inside;
                }
    // The shortcuts were taken, not only the full pass.
    EXPECT_GT(apart, 500);
    // Two walkers, two yaws, two orders and four paths give 32 walks of 301 poses, 9632 in all, so
    // these limits ask for only a modest share.
    EXPECT_GT(inside, 1000);
}

} // namespace
