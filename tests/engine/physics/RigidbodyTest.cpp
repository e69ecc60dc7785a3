/*
 * Checks how a rigidbody responds to forces, landings and changes of kind while the scene runs.
 * Floor has its top at y = 0 and Ball has a radius of 0.5, so a ball at rest reads y = 0.5.
 * Expected values follow from 50 steps per second: a force lasts one step and adds force / mass *
 * 0.02 to the velocity, while an impulse adds impulse / mass at once.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsTestSupport.h"

#include <gmock/gmock.h>

using namespace Velmora;
using namespace Velmora::Testing;
using ::testing::ElementsAre;

namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    BoxCollider& Floor() {
        BoxCollider& floor = Body("floor", {0, -0.5f, 0});
        floor.SetSize({20, 1, 20});
        return floor;
    }
    Rigidbody& Ball(glm::vec3 position, bool trigger = false) {
        SphereCollider& ball = Body<SphereCollider>("ball", position, trigger);
        return ball.gameObject().AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, ImpulseChangesVelocityAtOnceAndTheTransformFollows) {
    Rigidbody& rb = Ball({0, 5, 0});
    rb.SetMass(2.0f);
    rb.useGravity = false;
    rb.AddImpulse({4, 0, 0});
    // 4 / 2 = 2 units per second, already readable before any step. Fifty steps then carry the
    // ball 2 units.
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);
    Steps(50);
    EXPECT_NEAR(rb.transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(rb.transform().position().y, 5.0f, 1e-5f);

    rb.AddForce({0, 0, 100}, ForceMode::Force); // one step of 100 N on 2 kg
    Steps(1);
    // 100 / 2 * 0.02 = 1.
    EXPECT_NEAR(rb.velocity().z, 100.0f / 2.0f * kStep, 1e-3f);
}

TEST_F(RigidbodyTest, FallsLandsAndReportsTheCollisionOnceToBothObjects) {
    Floor();
    Rigidbody& rb = Ball({0, 3, 0});
    glm::vec3 normal{0}, relative{0};
    struct Probe final : Component {
        glm::vec3* normal;
        glm::vec3* relative;
        void OnCollisionEnter(const Collision& c) override {
            *normal = c.normal;
            *relative = c.relativeVelocity;
        }
    };
    // The component is created with its pointers unset, so both must be filled in before the first
    // step can raise a collision.
    Probe& probe = rb.gameObject().AddComponent<Probe>();
    probe.normal = &normal;
    probe.relative = &relative;
    // Three seconds. The fall of 2.5 units takes about 0.7 s, and the rest gives repeated contacts
    // a chance to show up as extra lines in the log.
    Steps(150);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_THAT(log[0], ::testing::EndsWith("floor collide ball"));
    EXPECT_THAT(log[1], ::testing::EndsWith("ball collide floor"));
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
    EXPECT_GT(normal.y, 0.99f);
    // A fall of 2.5 units ends at about 7 units per second, so 5 leaves room.
    EXPECT_GT(relative.y, 5.0f); // the floor comes up at the falling ball
}

TEST_F(RigidbodyTest, KinematicAndDynamicSwitchAtRunTime) {
    Rigidbody& rb = Ball({0, 10, 0});
    rb.SetIsKinematic(true);
    Steps(25);
    EXPECT_EQ(rb.transform().position().y, 10.0f);
    // If this impulse were kept until the switch, the ball would rise and the height check below
    // would fail.
    rb.AddImpulse({0, 50, 0}); // ignored while kinematic
    rb.SetIsKinematic(false);
    rb.AddForce({100, 0, 0}, ForceMode::Force); // the thrower's one-step push, right after the switch
    Steps(25);
    // Half a second of free fall is about 1.2 units, from 10 to roughly 8.8.
    EXPECT_LT(rb.transform().position().y, 9.0f);
    EXPECT_GT(rb.velocity().x, 0.5f);
    rb.SetIsKinematic(true);
    Steps(1);
    // Read after one step, so that the switch has taken effect before the position is compared
    // exactly.
    const glm::vec3 held = rb.transform().position();
    Steps(10);
    EXPECT_EQ(rb.transform().position(), held);
    rb.transform().SetPosition({0, 20, 0}); // kinematic bodies follow their transform
    Steps(1);
    EXPECT_EQ(rb.transform().position(), glm::vec3(0, 20, 0));
}

TEST_F(RigidbodyTest, MassAndFreezeRotationSetOnAStillBodyCountAtTheNextStep) {
    Rigidbody& rb = Ball({0, 5, 0});
    rb.useGravity = false;
    // Lets the body exist at rest first, so the setters below change a body already in the world
    // and not one still to be built.
    Steps(2);
    rb.SetMass(4.0f);
    rb.SetFreezeRotation(true);
    rb.AddForce({100, 0, 0}, ForceMode::Force); // one step of 100 N on 4 kg
    rb.AddTorque({0, 50, 0}, ForceMode::Force);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 100.0f / 4.0f * kStep, 1e-3f);
    // Exactly zero: with rotation frozen the torque must leave no trace, not merely a small one.
    EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, TriggerBodyFallsThroughUntilMadeSolid) {
    Floor();
    Rigidbody& rb = Ball({0, 1, 0}, true);
    Steps(30);
    EXPECT_THAT(log, ::testing::Contains(::testing::EndsWith("ball enter floor")));
    // Made solid first and then lifted, because after 30 steps the ball is already below the
    // floor's top.
    rb.GetComponent<SphereCollider>()->SetIsTrigger(false);
    rb.transform().SetPosition({0, 2, 0});
    // Drops the speed gained while falling through, about 6 units per second, so the second fall
    // starts from rest.
    rb.SetVelocity({0, 0, 0});
    Steps(100);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, RigidbodyAddedAfterTheColliderAndRemovedAgain) {
    SphereCollider& ball = Body<SphereCollider>("ball", {0, 5, 0});
    Rigidbody& rb = ball.gameObject().AddComponent<Rigidbody>();
    EXPECT_EQ(ball.attachedRigidbody(), &rb);
    Steps(10);
    EXPECT_LT(ball.transform().position().y, 5.0f);
    // Destroys the component alone; the object and its collider stay. rb must not be used after
    // this.
    scene().Destroy(rb);
    Steps(1);
    // Read after the step that completes the removal, so the later exact comparison sees only a
    // static collider.
    const float y = ball.transform().position().y;
    Steps(10);
    EXPECT_EQ(ball.transform().position().y, y); // static again
    EXPECT_EQ(ball.attachedRigidbody(), nullptr);
}

} // namespace
