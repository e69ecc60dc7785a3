/*
 * Walks agents over small baked floors and checks their path state, motion and placement on the
 * mesh. A typical test builds floors and boxes, runs one frame so that the mesh is baked and the
 * agent placed, sets a destination and then steps frames until the agent arrives or time runs out.
 * That first frame matters, because an agent that is not on the mesh refuses a destination. Other
 * tests disturb the walk by stopping, disabling, moving or blocking the agent.
 */
#include "NavTestScene.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace Velmora::Testing {
namespace {

using NavAgent = NavFixture;

// Distance on the ground plane only. Height comes from the baked mesh and is checked apart from
// this, with its own tolerance.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST_F(NavAgent, WalksAroundAnObstacleToItsTargetAndStops) {
    Floor({0, 0, 0}, {20, 20});
    Box({0, 1, 0}, {2, 2, 6});
    NavMeshAgent& agent = Agent({-5, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    // The request is accepted here, but the path itself is not there until frames run.
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());

    bool sawPath = false, sawTurn = false;
    float closest = 1e9f;
    // Facing and clearance can only be judged while the agent moves, so the condition also
    // collects them on the way and the checks follow after arrival.
    const bool arrived = RunUntil(
        [&] {
            const glm::vec3 p = agent.transform().position();
            // Never inside the obstacle grown by most of the radius.
            if (std::abs(p.z) < 3.0f) closest = std::min(closest, std::abs(p.x) - 1.0f);
            sawPath |= agent.hasPath();
            const glm::vec3 v = agent.velocity();
            // The speed check comes first, so a zero velocity is never normalised. A dot product
            // above 0.95 means facing within about 18 degrees of the walking direction.
            if (glm::length(v) > 1.0f && glm::dot(glm::normalize(v), agent.transform().forward()) > 0.95f)
                sawTurn = true;
            return Arrived(agent);
        },
        15.0f);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(sawPath);
    EXPECT_TRUE(sawTurn) << "the agent faces where it walks";
    EXPECT_GT(closest, 0.4f);
    EXPECT_LT(Flat(agent.transform().position(), {5, 0, 0}), 0.06f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.06f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // It stays put afterwards.
    const glm::vec3 at = agent.transform().position();
    Frames(30);
    EXPECT_EQ(agent.transform().position(), at);
}

// A walker going straight leaves its rotation alone; one turned by hand must still turn back to its way.
TEST_F(NavAgent, AWalkerTurnedByHandTurnsBackToFaceItsWay) {
    Floor({0, 0, 0}, {30, 10});
    NavMeshAgent& agent = Agent({-12, 0, 0});
    agent.speed = 2.0f;
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
    const auto facing = [&] { return glm::dot(agent.transform().forward(), glm::vec3(1, 0, 0)); };
    // Waits until the agent is close to its top speed of 2, so the facing is measured on a steady
    // straight walk.
    ASSERT_TRUE(RunUntil([&] { return glm::length(agent.velocity()) > 1.9f; }, 3.0f));
    Frames(30);
    EXPECT_GT(facing(), 0.9999f);

    agent.transform().SetRotation(Rotation::LookRotation({-1, 0, 0}));
    Frames(1);
    // Still within about 8 degrees of backwards after one frame, so the turn is gradual and does
    // not snap.
    EXPECT_LT(facing(), -0.99f) << "turns at its angular speed";
    // Half a turn at 120 degrees a second.
    Frames(100);
    EXPECT_GT(facing(), 0.9999f);
    // The route is 24 units long at speed 2, about 12 seconds, so the agent is still under way and
    // turned while walking, not after arriving.
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavAgent, StandsOnTheMeshAtItsHeightPlusBaseOffset) {
    Floor({0, 0, 0}, {10, 10}, 1.0f);
    NavMeshAgent& agent = Agent({0, 3, 0});
    agent.baseOffset = 0.5f;
    agent.height = 2.5f;
    Frames(2);
    ASSERT_TRUE(agent.isOnNavMesh());
    // The floor's height of 1 plus the base offset of 0.5. The agent's own height of 2.5 must not
    // add to it, and the start at y 3 must not remain.
    EXPECT_NEAR(agent.transform().position().y, 1.5f, 0.06f);
}

TEST_F(NavAgent, KeepsToASlopedFloorAllTheWayUp) {
    // Flat floors take a short way over each polygon; a ramp's height must still come from the mesh.
    Box({0, 0, 0}, {20, 0.1f, 6}, NavMeshSourceKind::Walkable).transform().SetEulerAngles({0, 0, 10});
    // The ramp rises towards +X by about 0.18 per unit, so its surface is near y -1.4 here and
    // near 1.4 at the target. Both given heights are only close to the mesh.
    NavMeshAgent& agent = Agent({-8, -1, 0});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({8, 2, 0}));
    float worst = 0.0f;
    const bool arrived = RunUntil(
        [&] {
            const glm::vec3 p = agent.transform().position();
            NavMeshHit ground;
            // Compares the agent with the nearest mesh point at every step and keeps the largest
            // gap, so a dip halfway up counts as much as one at the end.
            if (nav().SamplePosition(p, 2.0f, NavMesh::AllAreas, ground))
                worst = std::max(worst, std::abs(p.y - ground.position.y));
            return Arrived(agent);
        },
        15.0f);
    ASSERT_TRUE(arrived);
    EXPECT_GT(agent.transform().position().y, 1.0f);
    EXPECT_LT(worst, 0.1f);
}

TEST_F(NavAgent, ADestinationWhereItStandsIsReachedAtOnce) {
    Floor({0, 0, 0}, {10, 10});
    NavMeshAgent& agent = Agent({1, 0, 1});
    Frames(1);
    // Start and goal coincide, so there is no distance to cover; one frame must be enough to
    // settle the request instead of leaving it pending.
    ASSERT_TRUE(agent.SetDestination(agent.transform().position()));
    Frames(1);
    EXPECT_TRUE(Arrived(agent));
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
}

TEST_F(NavAgent, UnreachableTargetsLeaveNoPathAndNothingPending) {
    Floor({0, 0, 0}, {10, 10});
    Floor({30, 0, 0}, {10, 10});
    NavMeshAgent& agent = Agent({0, 0, 0});
    Frames(1);
    struct Case {
        const char* what;
        glm::vec3 target;
    };
    for (const Case& c : {Case{"other island", {30, 0, 0}}, Case{"off the mesh", {0, 0, 80}}}) {
        SCOPED_TRACE(c.what);
        // CalculatePath answers a partial path between separate floors, but an agent refuses such
        // a target outright and does not walk to the nearest edge.
        EXPECT_FALSE(agent.SetDestination(c.target));
        EXPECT_FALSE(agent.pathPending());
        EXPECT_FALSE(agent.hasPath());
        // Infinity, not zero, so that having no path cannot be mistaken for having arrived.
        EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
        Frames(30);
        EXPECT_FALSE(agent.pathPending());
        EXPECT_FALSE(agent.hasPath());
        EXPECT_LT(Flat(agent.transform().position(), {0, 0, 0}), 1e-3f);
    }
    // A later reachable target still works.
    ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 5.0f));
}

TEST_F(NavAgent, IsStoppedHoldsThePathAndClearingItWalksOn) {
    Floor({0, 0, 0}, {30, 10});
    NavMeshAgent& agent = Agent({-10, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    Seconds(1.0f);
    ASSERT_TRUE(agent.hasPath());
    agent.isStopped = true;
    // One frame lets the stop take effect; from then on the position must not change at all.
    Frames(1);
    const glm::vec3 held = agent.transform().position();
    Seconds(1.0f);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    agent.isStopped = false;
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 15.0f));
    EXPECT_LT(Flat(agent.transform().position(), {10, 0, 0}), 0.06f);
}

TEST_F(NavAgent, WalksAtItsSpeedAndHonoursStoppingDistance) {
    Floor({0, 0, 0}, {40, 10});
    NavMeshAgent& agent = Agent({-15, 0, 0});
    agent.speed = 2.0f;
    // High enough to reach full speed within a few hundredths of a second, so the timed stretch
    // below is not shortened by speeding up.
    agent.acceleration = 100.0f;
    agent.stoppingDistance = 2.0f;
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
    Seconds(1.0f);
    const float x0 = agent.transform().position().x;
    Seconds(2.0f);
    // Two seconds at speed 2 cover 4 units.
    EXPECT_NEAR(agent.transform().position().x - x0, 4.0f, 0.15f);
    EXPECT_NEAR(glm::length(agent.velocity()), 2.0f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }, 20.0f));
    // The target is at x 15 and the stopping distance is 2, so the agent halts at 13.
    EXPECT_NEAR(agent.transform().position().x, 13.0f, 0.1f);
    EXPECT_LE(agent.remainingDistance(), 2.0f);
}

TEST_F(NavAgent, DisablingLeavesTheCrowdAndEnablingPlacesItAgain) {
    Floor({0, 0, 0}, {20, 20});
    NavMeshAgent& agent = Agent({-5, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    Seconds(0.5f);
    EXPECT_EQ(nav().crowdAgentCount(), 1u);
    agent.SetEnabled(false);
    // No frame runs between disabling and these checks: the agent must leave the crowd, drop its
    // path and refuse new destinations immediately.
    EXPECT_EQ(nav().crowdAgentCount(), 0u);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
    const glm::vec3 at = agent.transform().position();
    Seconds(0.5f);
    EXPECT_EQ(agent.transform().position(), at);

    // Put elsewhere while disabled: enabling places it there.
    agent.transform().SetPosition({2, 0, 2});
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    // The destination from before is forgotten, so the caller has to set it again after enabling.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(Flat(agent.transform().position(), {2, 0, 2}), 1e-3f);
    ASSERT_TRUE(agent.SetDestination({2, 0, 6}));
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 5.0f));
}

TEST_F(NavAgent, WarpAndAHandMovedTransformBothRelocate) {
    Floor({0, 0, 0}, {20, 20});
    NavMeshAgent& agent = Agent({0, 0, 0});
    Frames(1);
    // The point is 0.3 above the floor; the warp succeeds and puts the agent down on the mesh.
    EXPECT_TRUE(agent.Warp({4, 0.3f, 4}));
    EXPECT_LT(Flat(agent.transform().position(), {4, 0, 4}), 1e-3f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.06f);
    EXPECT_FALSE(agent.Warp({50, 0, 50}));
    // The floor ends at 10, so a failed warp takes the agent off the mesh instead of leaving it at
    // its old place.
    EXPECT_FALSE(agent.isOnNavMesh());
    Frames(1); // off the mesh: it waits where it was put

    // A spawner moves it by hand and sends it on at once: it walks from there.
    agent.transform().SetPosition({-6, 0, -6});
    // No frame has run since the move, so SetDestination itself has to notice the new position and
    // place the agent there before planning.
    ASSERT_TRUE(agent.SetDestination({-6, 0, 0}));
    ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }, 5.0f));
    EXPECT_LT(Flat(agent.transform().position(), {-6, 0, 0}), 0.06f);
}

TEST_F(NavAgent, AnAgentCreatedBeforeItsFloorIsPlacedWhenTheFloorAppears) {
    NavMeshAgent& agent = Agent({0, 0, 0});
    Frames(1);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
    Floor({0, 0, 0}, {10, 10});
    // The agent was neither enabled again nor warped; a frame with a floor under it is enough to
    // place it.
    Frames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({3, 0, 0}));
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 5.0f));
}

TEST_F(NavAgent, ATableRevealedOnItsRouteIsWalkedAround) {
    // Revealed far ahead, and a step before the walker reaches it (its path must be checked at once).
    for (const float revealAtX : {-6.0f, -2.6f}) {
        // A fresh scene for each distance, so the table starts hidden again and the agent starts
        // from x -10.
        NewScene();
        Floor({0, 0, 0}, {30, 20});
        // Created inactive, so the first path runs straight through the place where the table will
        // stand.
        NavMeshSource& table = Box({0, 0.4f, 0}, {2, 0.8f, 4}, NavMeshSourceKind::Obstacle, false);
        NavMeshAgent& agent = Agent({-10, 0, 0});
        Frames(1);
        ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
        // The table's near face is at x -1, so the second case reveals it with only about 1.6
        // units left to react.
        ASSERT_TRUE(RunUntil([&] { return agent.transform().position().x > revealAtX; }, 5.0f));
        table.gameObject().SetActive(true);
        float closest = 1e9f;
        ASSERT_TRUE(RunUntil(
            [&] {
                const glm::vec3 p = agent.transform().position();
                // Only positions beside the table, within z -2 to 2, count towards the clearance.
                if (std::abs(p.z) < 2.0f) closest = std::min(closest, std::abs(p.x) - 1.0f);
                return Arrived(agent);
            },
            20.0f));
        EXPECT_GT(closest, 0.3f) << "revealed at x " << revealAtX;
        EXPECT_LT(Flat(agent.transform().position(), {10, 0, 0}), 0.06f);
    }
}

} // namespace
} // namespace Velmora::Testing
