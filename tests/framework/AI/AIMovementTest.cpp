/*
 * Drives AIMovement on a small navigation mesh and checks its contract: a move holds a
 * destination, arrival clears it and is announced once, and pausing, stopping or disabling each
 * treat the held destination differently. Most tests let one frame pass after creating a walker,
 * give an order, then step the scene until an event or for a fixed time. An EventWatcher on
 * onDestinationReached counts announcements, and tests keep running after an arrival to catch a
 * repeated one. Positions are compared on the ground plane with a small tolerance.
 */
#include "AITestScene.h"

namespace Velmora::AI::Testing {
namespace {

using Velmora::Testing::EventWatcher;

class AIMovementTest : public AIFixture {
protected:
    AIMovementTest() { Floor({0, 0, 0}, {30, 20}); }
};

TEST_F(AIMovementTest, WalksAroundAnObstacleAndAnnouncesArrivalOnce) {
    // The box covers z from -4 to 4 and so blocks the straight line between start and target; the
    // floor reaches z = 10 on both sides and leaves room to go round.
    Box({0, 1, 0}, {2, 2, 8});
    AIMovement& m = Walker({-8, 0, 0});
    EventWatcher<glm::vec3> reached(m.onDestinationReached);
    Frames(1);
    EXPECT_EQ(m.movementSpeed, 3.5f);
    const glm::vec3 target{8, 0, 0};
    // The arguments after the target are the stopping distance and a factor on the movement speed.
    m.MoveTo(target, 0.0f, 1.0f);
    ASSERT_TRUE(m.currentDestination.has_value());
    bool moved = false;
    float locomotion = 0.0f;
    // Both values are sampled every frame on the way, because they have dropped again once the
    // walker has arrived.
    ASSERT_TRUE(RunUntil(
        [&] {
            moved |= m.IsMoving();
            locomotion = std::max(locomotion, m.GetComponent<Velmora::Animator>()->GetFloat("forward"));
            return reached.count() > 0;
        },
        15.0f));
    EXPECT_TRUE(moved);
    EXPECT_GT(locomotion, 0.9f) << "walking at 1 unit/s or more shows full locomotion";
    EXPECT_EQ(std::get<0>(reached.calls[0]), target);
    EXPECT_FALSE(m.currentDestination.has_value());
    EXPECT_FALSE(m.IsMoving());
    EXPECT_LT(Flat(m.transform().position(), target), 0.06f);
    // A second of standing on the target: arrival must not be announced again, and the walking
    // animation must fade out.
    Frames(60);
    EXPECT_EQ(reached.count(), 1u);
    EXPECT_LT(m.GetComponent<Velmora::Animator>()->GetFloat("forward"), 0.2f);
}

TEST_F(AIMovementTest, AMoveToWhereItStandsIsAnnouncedOnceOnTheNextFrame) {
    AIMovement& m = Walker({2, 0, 2});
    EventWatcher<glm::vec3> reached(m.onDestinationReached);
    Frames(1);
    const glm::vec3 here = m.transform().position();
    m.MoveTo(here, 0.0f, 1.0f);
    EXPECT_FALSE(m.OnPositionReached()) << "the path is pending in the frame of the move";
    EXPECT_EQ(reached.count(), 0u);
    Frames(1);
    EXPECT_EQ(reached.count(), 1u);
    Frames(10);
    EXPECT_EQ(reached.count(), 1u);
}

TEST_F(AIMovementTest, PauseKeepsTheDestinationResumeWalksOnStopForgetsIt) {
    AIMovement& m = Walker({-10, 0, 0});
    EventWatcher<glm::vec3> reached(m.onDestinationReached);
    Frames(1);
    // Half speed and a stopping distance of 0.5, chosen to differ from what Resume sets, so that
    // the checks after it can tell the two apart.
    m.MoveTo({10, 0, 0}, 0.5f, 0.5f);
    Seconds(1.0f);
    m.Pause();
    // The position is taken one frame after the pause, so that it is compared only with later
    // frames.
    Frames(1);
    const glm::vec3 held = m.transform().position();
    Seconds(2.0f);
    EXPECT_EQ(m.transform().position(), held);
    EXPECT_EQ(reached.count(), 0u);
    ASSERT_TRUE(m.currentDestination.has_value());

    m.Resume(); // full speed and stopping distance 0 now
    EXPECT_EQ(AgentOf(m).speed, 3.5f);
    EXPECT_EQ(AgentOf(m).stoppingDistance, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return reached.count() > 0; }, 10.0f));
    EXPECT_LT(Flat(m.transform().position(), {10, 0, 0}), 0.06f);

    m.MoveTo({-10, 0, 0}, 0.0f, 1.0f);
    Seconds(1.0f);
    m.Stop();
    EXPECT_FALSE(m.currentDestination.has_value());
    // Stop differs from Pause here: it drops the destination, so Resume has nothing to walk to.
    m.Resume(); // nothing held: nothing happens
    Frames(1);
    const glm::vec3 stopped = m.transform().position();
    Seconds(3.0f);
    EXPECT_EQ(m.transform().position(), stopped);
    EXPECT_EQ(reached.count(), 1u);
}

TEST_F(AIMovementTest, AMoveStartedFromTheAnnouncementIsHeldAnnouncedAndResumable) {
    AIMovement& m = Walker({-6, 0, 0});
    EventWatcher<glm::vec3> reached(m.onDestinationReached);
    const glm::vec3 next{6, 0, 4};
    auto c = m.onDestinationReached.Connect([&](glm::vec3 at) {
        // Without this test the arrival at next would order the same move again and the chain
        // would not end.
        if (at != next) m.MoveTo(next, 0.0f, 1.0f);
    });
    Frames(1);
    m.MoveTo({-2, 0, 0}, 0.0f, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return reached.count() > 0; }, 10.0f));
    // The handler set this destination during the announcement. A mover that cleared its
    // destination after calling the handlers would wipe it out.
    ASSERT_EQ(m.currentDestination, std::optional<glm::vec3>(next)) << "the chained move is held";
    Seconds(0.5f);
    m.Pause();
    Seconds(1.0f);
    m.Resume();
    ASSERT_TRUE(RunUntil([&] { return reached.count() > 1; }, 10.0f));
    EXPECT_EQ(std::get<0>(reached.calls[1]), next);
    EXPECT_LT(Flat(m.transform().position(), next), 0.06f);
    EXPECT_FALSE(m.currentDestination.has_value());
    Frames(30);
    EXPECT_EQ(reached.count(), 2u);
}

TEST_F(AIMovementTest, SubscribersLeavingDuringTheAnnouncementAreAllCalledOnce) {
    AIMovement& m = Walker({0, 0, 0});
    int first = 0, second = 0;
    // Declared before connecting, because each handler captures its own connection by reference
    // and disconnects it from inside the call.
    Connection a, b;
    a = m.onDestinationReached.Connect([&](glm::vec3) {
        ++first;
        a.Disconnect();
    });
    b = m.onDestinationReached.Connect([&](glm::vec3) {
        ++second;
        b.Disconnect();
    });
    Frames(1);
    m.MoveTo({1, 0, 0}, 0.0f, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return first > 0; }, 5.0f));
    // A second arrival, with both handlers gone: the counts stay at 1. In the first one, a leaving
    // must not make the signal skip b.
    m.MoveTo({3, 0, 0}, 0.0f, 1.0f);
    Seconds(3.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AIMovementTest, TargetsOnAnotherAreaAreRefusedUnlessAllowed) {
    Floor({40, 0, 0}, {10, 10}); // not joined to the shop floor
    AIMovement& m = Walker({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(m.CanMoveTo({5, 0, 5}));
    EXPECT_FALSE(m.CanMoveTo({40, 0, 0}));
    EXPECT_FALSE(m.CanMoveTo({0, 0, 60})) << "no mesh within 1 unit";
    // The flag lifts both refusals, even for the point that has no mesh near it.
    m.canMoveBetweenNavMeshes = true;
    EXPECT_TRUE(m.CanMoveTo({40, 0, 0}));
    EXPECT_TRUE(m.CanMoveTo({0, 0, 60}));
}

TEST_F(AIMovementTest, AnUnreachableTargetIsHeldButNeitherWalkedNorAnnounced) {
    Floor({40, 0, 0}, {10, 10});
    AIMovement& m = Walker({0, 0, 0});
    EventWatcher<glm::vec3> reached(m.onDestinationReached);
    Frames(1);
    m.MoveTo({40, 0, 0}, 0.0f, 1.0f);
    Seconds(2.0f);
    EXPECT_EQ(reached.count(), 0u);
    EXPECT_FALSE(m.IsMoving());
    // The path search is over, so the walker stands still because no path was found and not
    // because it is still waiting for one.
    EXPECT_FALSE(AgentOf(m).pathPending());
    EXPECT_TRUE(m.currentDestination.has_value());
    EXPECT_LT(Flat(m.transform().position(), {0, 0, 0}), 1e-3f);
}

TEST_F(AIMovementTest, SetSpeedScalesLaterMovesAndTheAgentFollowsItsComponent) {
    AIMovement& m = Walker({-12, 0, 0});
    Frames(1);
    m.SetSpeed(4.0f);
    EXPECT_EQ(AgentOf(m).speed, 4.0f);
    m.MoveTo({12, 0, 0}, 0.0f, 0.5f);
    // The factor applies to the speed set just before: 4 * 0.5 = 2.
    EXPECT_EQ(AgentOf(m).speed, 2.0f);
    // Lets the walker reach its speed before measuring. The 24 units take about 12 s, so it is
    // still under way during the measured second.
    Seconds(2.0f);
    const float x0 = m.transform().position().x;
    Seconds(1.0f);
    EXPECT_NEAR(m.transform().position().x - x0, 2.0f, 0.1f);

    // Disabling the mover disables the agent; moves are then ignored and keep the held destination.
    m.SetEnabled(false);
    EXPECT_FALSE(AgentOf(m).enabled());
    const auto held = m.currentDestination;
    m.MoveTo({0, 0, 5}, 0.0f, 1.0f);
    EXPECT_EQ(m.currentDestination, held);
    EXPECT_FALSE(m.IsMoving());
    m.SetEnabled(true);
    EXPECT_TRUE(AgentOf(m).enabled());
    // Switches only the agent; the mover itself stays enabled.
    m.ToggleNavMeshAgent(false);
    EXPECT_FALSE(AgentOf(m).enabled());
}

TEST_F(AIMovementTest, RandomPointsStayOnTheAgentsAreaAndGiveUpAfterTheCap) {
    AIMovement& m = Walker({0, 0, 0});
    Frames(1);
    // The points are random, so several are drawn, each around where the last walk ended.
    for (int i = 0; i < 5; ++i) {
        m.MoveToRandomPointInRadius(4.0f, 1.0f);
        ASSERT_TRUE(m.currentDestination.has_value());
        // Checked before any frame runs, while the walker still stands at the centre of the draw.
        EXPECT_LE(Flat(*m.currentDestination, m.transform().position()), 4.0f + 1e-3f);
        EXPECT_EQ(m.currentDestination->y, m.transform().position().y);
        EXPECT_TRUE(m.CanMoveTo(*m.currentDestination));
        // Long enough to cover at most 4 units at 3.5 units/s, so the next draw starts from rest.
        Seconds(3.0f);
    }

    // A radius that puts nearly every draw off the floor: after the cap nothing changes.
    AIMovement& lost = Walker({200, 0, 0}); // off the mesh: no candidate is on its area
    Frames(1);
    lost.MoveToRandomPointInRadius(3.0f, 1.0f);
    EXPECT_FALSE(lost.currentDestination.has_value());
    EXPECT_FALSE(AgentOf(lost).pathPending());
    // With the area check lifted, the same call from the same place accepts a point.
    lost.canMoveBetweenNavMeshes = true;
    lost.MoveToRandomPointInRadius(3.0f, 1.0f);
    EXPECT_TRUE(lost.currentDestination.has_value());
}

TEST_F(AIMovementTest, CreationWithoutAnAgentIsReported) {
    // Must be listening before the component is added, since the complaint is logged during
    // creation.
    Velmora::Testing::LogCapture log;
    GameObject& go = Make("Broken");
    go.AddComponent<AIMovement>();
    EXPECT_TRUE(log.Contains("needs a NavMeshAgent"));
    Frames(2); // the frame step skips what is missing
}

} // namespace
} // namespace Velmora::AI::Testing
