/*
 * Checks what the physics world reports about layers, rays, overlaps and bounds, using shapes
 * whose faces are easy to work out. Bodies are unit boxes or spheres of radius 0.5 unless resized.
 * Most queries run without a step, since a new collider is visible to them at once, but a
 * transform moved by hand is seen only after a step or SyncTransforms.
 */
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <gmock/gmock.h>

using namespace Velmora;
using namespace Velmora::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, IgnoredLayersNeverPairAndComeBackWhenAllowed) {
    BoxCollider& zone = Body("zone", {0, 0, 0}, true);
    zone.gameObject().layer = 9;
    SphereCollider& visitor = Body<SphereCollider>("visitor", {0, 0, 0});
    visitor.gameObject().layer = 8;
    // The body makes the visitor something other than a static collider; being kinematic, it stays
    // in the zone instead of falling out.
    visitor.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    world().IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because the rule holds for the pair in either order.
    EXPECT_TRUE(world().GetIgnoreLayerCollision(9, 8));
    Steps(2);
    EXPECT_THAT(TakeLog(), IsEmpty());

    world().IgnoreLayerCollision(8, 9, false);
    Steps(1);
    // The shapes have overlapped since the start, yet the enter comes in frame 3, the first step
    // in which the pair is allowed.
    EXPECT_THAT(TakeLog(), ElementsAre("3 zone enter visitor", "3 visitor enter zone"));

    visitor.gameObject().layer = 10; // a layer change is seen by the next step
    // Nobody moved: ignoring the pair ends the overlap, so both sides get an exit and are not left
    // believing they still touch.
    world().IgnoreLayerCollision(10, 9);
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("4 zone exit visitor", "4 visitor exit zone"));
}

TEST_F(QueryTest, BadLayerIsRefusedWithAnError) {
    // Must exist before the call whose error it is to catch.
    LogCapture capture;
    world().IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(capture.Contains("0..31"));
    // The bad 32 was not clamped to 31 either, so the neighbouring valid layer keeps its setting.
    EXPECT_FALSE(world().GetIgnoreLayerCollision(3, 31));
}

TEST_F(QueryTest, RaycastFindsTheNearestOnTheMaskWithinDistance) {
    BoxCollider& near = Body("near", {0, 0, 5});
    near.gameObject().layer = 1;
    Body("far", {0, 0, 10}).gameObject().layer = 2;
    Body("zone", {0, 0, 2}, true);

    RaycastHit hit;
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, kAllLayers, TriggerQuery::Ignore));
    EXPECT_EQ(hit.collider, &near);
    // The box is centred at z = 5 with half size 0.5, so its near face is at 4.5. The zone in
    // front, from 1.5 to 2.5, is skipped by TriggerQuery::Ignore.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), &near.transform());

    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerBit(2), TriggerQuery::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
    // The right layer, but the face at 4.5 lies beyond the limit of 4.
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f, LayerBit(1), TriggerQuery::Ignore));

    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, hit)); // triggers count by default
    EXPECT_EQ(hit.collider->gameObject().name, "zone");
    // Changes what a query does when it passes no TriggerQuery; an explicit argument still wins,
    // as the next RaycastAll shows.
    world().queriesHitTriggers = false;
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &near);

    const auto all = world().RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100.0f, kAllLayers, TriggerQuery::Collide);
    ASSERT_EQ(all.size(), 3u);
    // The body named far was created second but comes last, so the hits do not follow creation
    // order.
    EXPECT_EQ(all[2].collider->gameObject().name, "far");
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 0}, hit)); // no direction
}

TEST_F(QueryTest, HandMovedCollidersAreSeenAfterTheStepOrAnExplicitSync) {
    BoxCollider& box = Body("box", {0, 0, 5});
    Steps(1);
    RaycastHit hit;
    box.transform().SetPosition({10, 0, 5});
    EXPECT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, hit)); // the world still has the old pose
    world().SyncTransforms();
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box.transform().SetPosition({0, 0, 5});
    Steps(1);
    EXPECT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box.gameObject().SetActive(false);
    // Deactivating takes effect at once, with no step or sync in between, unlike a moved
    // transform.
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(QueryTest, ARayThroughAScreenPointFindsTheColliderUnderIt) {
    GameObject& cam = Make("camera", {0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.pixelSize = {800, 600};
    BoxCollider& box = Body("box", {2, 0, 0});
    // Projecting the box's centre and casting back through the same pixel must return to the box,
    // so the two conversions are checked against each other.
    const glm::vec3 screen = camera.WorldToScreenPoint({2, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast(camera.ScreenPointToRay({screen.x, screen.y}), hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
    EXPECT_FALSE(world().Raycast(camera.ScreenPointToRay({400, 300}), hit)); // the centre looks past it
}

TEST_F(QueryTest, OverlapSphereListsTouchedShapesInJoinOrder) {
    Body("a", {0, 0, 0});
    Body<SphereCollider>("b", {1.2f, 0, 0});
    Body("far", {5, 0, 0});
    std::vector<Collider*> out;
    // The query spans x from 0.3 to 0.9. It reaches the box, which ends at 0.5, and the sphere,
    // which begins at 0.7, though its centre is inside neither.
    ASSERT_EQ(world().OverlapSphere({0.6f, 0, 0}, 0.3f, out), 2u);
    EXPECT_EQ(out[0]->gameObject().name, "a");
    EXPECT_EQ(out[1]->gameObject().name, "b");
}

TEST_F(QueryTest, WorldBoundsFollowTransformAndScale) {
    BoxCollider& box = Body("box", {1, 2, 3});
    box.SetSize({2, 4, 6});
    box.SetCenter({0, 1, 0});
    box.transform().SetLocalScale({2, 1, 1});
    const Bounds b = box.worldBounds();
    EXPECT_EQ(b.center, glm::vec3(1, 3, 3));
    // Half of the scaled size: 2 * 2 by 4 by 6 gives 2, 2, 3.
    EXPECT_EQ(b.extents, glm::vec3(2, 2, 3));
    box.transform().SetEulerAngles({0, 90, 0});
    // A quarter turn about y swaps the x and z extents. The rotation brings rounding, hence the
    // tolerance where the checks above were exact.
    EXPECT_NEAR(box.bounds().extents.x, 3.0f, 1e-4f);
    EXPECT_NEAR(box.bounds().extents.z, 2.0f, 1e-4f);
}

} // namespace
