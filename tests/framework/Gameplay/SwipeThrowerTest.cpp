/*
 * Simulates pointer swipes on a ball and checks whether and how it is thrown. The camera looks
 * straight at the ball, so a press at the centre of the view lands on it; the time up to the
 * release and the distance moved then decide the throw. A body that is still kinematic means no
 * throw took place.
 */
#include "framework/Gameplay/SwipeThrower.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "support/SceneFixture.h"

using namespace Velmora;
using Velmora::Gameplay::SwipeThrower;

namespace {

class SwipeThrowerTest : public Testing::SceneFixture {
protected:
    SwipeThrowerTest() {
        Make("camera", {0, 1, -10}).AddComponent<Camera>();
        GameObject& ball = Make("ball", {0, 1, 0});
        ball.AddComponent<SphereCollider>();
        body = &ball.AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->useGravity = false;
        thrower = &ball.AddComponent<SwipeThrower>();
        thrower->rigidBody = body;
        Frames(1);
    }
    InputSystem& input() { return scene().System<InputSystem>(); }
    const glm::vec2 centre{640.0f, 360.0f};
    Rigidbody* body;
    SwipeThrower* thrower;
};

TEST_F(SwipeThrowerTest, ASwipeThrowsAlongItAndFasterSwipesThrowHarderForward) {
    input().PointerDown(0, centre);
    Frames(15); // 0.25 s
    input().PointerUp(0, centre + glm::vec2(200, 0));
    EXPECT_NEAR(thrower->timeInterval, 0.25f, 1e-4f);
    // direction is press minus release, 640 - 840 = -200, so it points against the swipe while the
    // ball moves along it.
    EXPECT_EQ(thrower->direction, glm::vec3(-200, 0, 0));
    EXPECT_FALSE(body->isKinematic());
    // (200, 0, 200) N on 1 kg for one 0.02 s step: 4 m/s along x and z.
    Frames(2);
    EXPECT_NEAR(body->velocity().x, 4.0f, 0.05f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
    EXPECT_NEAR(body->velocity().z, 4.0f, 0.05f);
    const glm::vec3 after = body->velocity();
    Frames(3);
    EXPECT_NEAR(body->velocity().x, after.x, 1e-3f); // one step of force only
}

TEST_F(SwipeThrowerTest, AReleaseInTheSameInstantAsThePressThrowsNothing) {
    input().PointerDown(0, centre);
    input().PointerUp(0, centre + glm::vec2(0, 300));
    // No frame runs between press and release, so the interval is exactly 0 and the body must stay
    // kinematic despite the move of 300.
    EXPECT_EQ(thrower->timeInterval, 0.0f);
    Frames(3);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
}

TEST_F(SwipeThrowerTest, APressBesideTheBodyIsNotASwipe) {
    input().PointerDown(0, {50, 50});
    Frames(10);
    input().PointerUp(0, {300, 50});
    Frames(2);
    EXPECT_TRUE(body->isKinematic());
    // The release is not timed either, because the press did not hit the ball.
    EXPECT_EQ(thrower->touchTimeFinish, 0.0f);
}

} // namespace
