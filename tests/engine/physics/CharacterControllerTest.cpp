/*
 * Drives a character controller into walls, corners, floors and zones and checks where it ends up.
 * Walk turns a velocity into one Move per fixed step, so the distance asked for is velocity times
 * 0.02 times frames, and the limits in the tests are derived from that and from the wall faces.
 * Without a floor the player stays at its height, since falling happens only when a test passes a
 * downward velocity.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/PhysicsTestSupport.h"

#include <gmock/gmock.h>

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

class CharacterControllerTest : public PhysicsFixture {
protected:
    CharacterController* cc = nullptr;

    void SetUp() override {
        GameObject& player = Make("player", {0, 0, 0});
        cc = &player.AddComponent<CharacterController>();
        // Raises the capsule so that pos() reads at its feet; the floor test relies on this when
        // it expects y to be about the skin width.
        cc->SetCenter({0, 1, 0});
        player.AddComponent<CallbackLog>().log = &log;
    }
    BoxCollider& Wall(const std::string& name, glm::vec3 position, glm::vec3 size) {
        BoxCollider& wall = Body(name, position);
        wall.SetSize(size);
        return wall;
    }
    // One move per frame at `velocity` (units per second).
    void Walk(glm::vec3 velocity, int frames) {
        // Move and step alternate, so zone callbacks are raised between moves and not only after
        // the last one.
        for (int i = 0; i < frames; ++i) {
            cc->Move(velocity * kStep);
            Steps(1);
        }
    }
    glm::vec3 pos() const { return cc->transform().position(); }
};

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Wall("wall", {1.5f, 1, 0}, {1, 3, 100}); // face at x = 1
    Walk(glm::normalize(glm::vec3(1, 0, 1)) * 5.0f, 60);
    EXPECT_LE(pos().x, 0.5f);
    EXPECT_GE(pos().x, 0.5f - cc->skinWidth - 0.02f);
    // Most of the sideways part of the motion survives the slide.
    EXPECT_GT(pos().z, 0.9f * 5.0f * 0.7071f * 60 * kStep);
    EXPECT_NEAR(pos().y, 0.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, StopsInACorner) {
    Wall("east", {1.5f, 1, 0}, {1, 3, 10});
    Wall("north", {0, 1, 1.5f}, {10, 3, 1});
    Walk(glm::normalize(glm::vec3(1, 0, 1.3f)) * 6.0f, 40);
    const glm::vec3 corner = pos();
    EXPECT_LE(corner.x, 0.5f);
    EXPECT_LE(corner.z, 0.5f);
    EXPECT_GT(corner.x, 0.35f);
    EXPECT_GT(corner.z, 0.35f);
    EXPECT_NE(cc->collisionFlags() & CharacterController::Sides, 0u);
    // Pushing on into the corner must not make the player creep or jitter, so it has to stay
    // within a millimetre.
    Walk(glm::normalize(glm::vec3(1, 0, 1.3f)) * 6.0f, 20);
    EXPECT_NEAR(glm::distance(pos(), corner), 0.0f, 1e-3f);
    // The velocity reported is the motion achieved, not the 6 units per second asked for.
    EXPECT_NEAR(glm::length(cc->velocity()), 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, NeverTunnelsThroughAThinWallAtSpeed20) {
    for (float angle : {0.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(angle);
        // The loop needs a clean scene per angle. SetUp runs again by hand because cc still points
        // at the player of the scene just replaced.
        NewScene();
        SetUp();
        Wall("thin", {0, 1, 3}, {40, 3, 0.1f});
        const float a = glm::radians(angle);
        // One move covers 20 * 0.02 = 0.4, four times the wall's thickness, so testing only the
        // end position could step over it. At 60 degrees the player drifts 17.3 sideways in 50
        // steps and is still in front of the wall, which reaches to 20.
        Walk(glm::vec3(std::sin(a), 0, std::cos(a)) * 20.0f, 50);
        // The near face is at 3 - 0.05 = 2.95, and the centre must stay a radius short of it.
        EXPECT_LT(pos().z, 3.0f - 0.05f - cc->radius + 1e-3f);
        EXPECT_GT(pos().z, 2.0f);
    }
}

TEST_F(CharacterControllerTest, StandsOnTheFloorAndEntersZones) {
    Wall("floor", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider& zone = Body("zone", {0, 1, 4}, true);
    zone.SetSize({2, 2, 2});
    cc->transform().SetPosition({0, 1, 0});
    // Ten moves of 0.2 ask for 2 units down from a height of 1, so the floor has to stop the fall.
    Walk({0, -10, 0}, 10);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(pos().y, cc->skinWidth, 0.02f);
    log.clear();
    Walk({0, -2, 5}, 40); // pressed into the floor while walking into the zone
    EXPECT_GT(pos().z, 3.0f);
    ASSERT_FALSE(log.empty());
    EXPECT_THAT(log.front(), ::testing::EndsWith("zone enter player"));
    EXPECT_THAT(log, ::testing::Contains(::testing::EndsWith("player enter zone")));
    // The floor carries a CallbackLog too, so a callback for standing on it would have left a line
    // here.
    EXPECT_THAT(log, ::testing::Not(::testing::Contains(::testing::HasSubstr("floor"))));
}

TEST_F(CharacterControllerTest, PushedOutOfAWallThatMovedOntoIt) {
    BoxCollider& wall = Wall("wall", {5, 1, 0}, {1, 3, 1});
    wall.transform().SetPosition({0.6f, 1, 0}); // now overlapping the capsule by 0.4
    // Moving a transform by hand does not reach the physics world until a step or this call;
    // without it Move would still see the wall at x = 5.
    world().SyncTransforms();
    cc->Move({0, 0, 0.01f});
    EXPECT_LE(pos().x, 0.1f + 1e-3f);
}

TEST_F(CharacterControllerTest, IgnoredLayerDoesNotBlock) {
    BoxCollider& wall = Wall("glass", {1.5f, 1, 0}, {1, 3, 10});
    wall.gameObject().layer = 4;
    world().IgnoreLayerCollision(0, 4);
    Walk({5, 0, 0}, 30);
    // Thirty moves of 0.1 reach x = 3 when unhindered, while a blocking wall would hold the player
    // at about 0.5.
    EXPECT_GT(pos().x, 2.5f);
}

} // namespace
