/*
 * Runs patrols on a flat floor, frame by frame, and checks which waypoint the controller heads
 * for, when it changes and where the character ends up. MakePath builds the route as waypoint
 * objects under a path object, and Patroller puts a controller on a walking character and hands it
 * that route. Patrol then steps the scene and records each change of heading, which the tests
 * compare with the order of the route and with travel times. The last test checks what a derived
 * controller can read right after creation.
 */
#include "framework/AI/AIController.h"

#include "AITestScene.h"
#include "framework/AI/Path.h"
#include "framework/AI/Waypoint.h"
#include "framework/Managers/GameplayManager.h"

#include <vector>

namespace Velmora::AI::Testing {
namespace {

class AIControllerTest : public AIFixture {
protected:
    AIControllerTest() { Floor({0, 0, 0}, {30, 30}); }

    // Waypoints are children of the path object and are created in the order of points, which is
    // the order the tests expect them to be walked. The default dwell is used where waiting does
    // not matter.
    Path& MakePath(const std::vector<glm::vec3>& points, bool loop, DwellTime dwell = {}) {
        GameObject& root = Make("Path");
        Path& path = root.AddComponent<Path>();
        path.isLoop = loop;
        for (const glm::vec3& p : points) {
            auto& w = Make("Waypoint", p, &root.transform()).AddComponent<Waypoint>();
            w.waypointTolerance = 0.5f;
            w.dwellTime = dwell;
        }
        return path;
    }
    // The path may be null, for a controller without a route. The caller keeps the path object in
    // the scene.
    AIController& Patroller(glm::vec3 at, Path* path) {
        AIMovement& m = Walker(at);
        AIController& c = m.gameObject().AddComponent<AIController>();
        c.SetPath(path);
        return c;
    }
    // Records each change of the waypoint being headed for, with the time it happened.
    struct Visit {
        int index;
        double at;
    };
    // Samples the index once after each 1/60 s frame, so a recorded time is accurate to a frame.
    // The starting index is not recorded; the first entry is the first change.
    std::vector<Visit> Patrol(AIController& c, float seconds) {
        std::vector<Visit> visits;
        int last = c.GetCurrentWaypointIndex();
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (c.GetCurrentWaypointIndex() != last) {
                last = c.GetCurrentWaypointIndex();
                visits.push_back({last, scene().time.time});
            }
        }
        return visits;
    }
};

TEST_F(AIControllerTest, ALoopedPathIsPatrolledForeverWithDwellTimes) {
    Path& path = MakePath({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, true, {1.0f, 2.0f});
    AIController& c = Patroller({-5, 0, -8}, &path);
    const auto visits = Patrol(c, 40.0f);
    // Without a minimum, the loops below would pass on an empty list. Six visits are two full
    // rounds of the three waypoints.
    ASSERT_GE(visits.size(), 6u);
    // Heading goes 1, 2, 0, 1, ... : after the last comes the first.
    for (std::size_t i = 0; i < visits.size(); ++i)
        EXPECT_EQ(visits[i].index, static_cast<int>((i + 1) % 3));
    // Legs of 10 units (or the 14 unit diagonal back) at 3.5 u/s plus a dwell of 1 to 2 s each.
    for (std::size_t i = 1; i < visits.size(); ++i) {
        const double leg = visits[i].at - visits[i - 1].at;
        // Lower bound: 10 / 3.5 + 1 is about 3.86 s for the shortest leg and dwell, less 0.4 s
        // because a waypoint counts as reached within its 0.5 tolerance.
        EXPECT_GT(leg, 10.0 / 3.5 + 1.0 - 0.4);
        // Upper bound: about 4.06 s for the diagonal plus the longest dwell of 2 s, with 1.5 s to
        // spare for turning and speeding up.
        EXPECT_LT(leg, 14.2 / 3.5 + 2.0 + 1.5);
    }
    EXPECT_GE(c.waypointDwellTime, 1.0f);
    EXPECT_LE(c.waypointDwellTime, 2.0f);
}

TEST_F(AIControllerTest, NoDwellSendsItOnInTheFrameAfterItArrives) {
    Path& path = MakePath({{0, 0, 0}, {4, 0, 0}}, true);
    AIController& c = Patroller({0, 0, 0}, &path);
    Frames(1); // at waypoint 0 already: dwell 0 and head for 1
    EXPECT_EQ(c.GetCurrentWaypointIndex(), 1);
    // The timer starts at infinity, so exactly one frame's length shows that it was restarted on
    // arrival and already counted this frame.
    EXPECT_EQ(c.timeSinceReachedWaypoint, 1.0f / 60.0f);
    // The index changes in the arrival frame; the mover's destination is checked one frame later.
    Frames(1);
    EXPECT_TRUE(c.GetComponent<AIMovement>()->currentDestination.has_value());
    EXPECT_EQ(*c.GetComponent<AIMovement>()->currentDestination, glm::vec3(4, 0, 0));
}

TEST_F(AIControllerTest, APathThatDoesNotLoopIsWalkedToItsLastWaypointAndEnds) {
    Path& path = MakePath({{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}}, false);
    AIController& c = Patroller({-5, 0, -3}, &path);
    // The route is 3 + 5 + 5 = 13 units, under 4 s of walking at 3.5 units/s, so 15 s is ample.
    Patrol(c, 15.0f);
    EXPECT_TRUE(c.HasFinishedPatrol());
    EXPECT_EQ(c.GetCurrentWaypointIndex(), 2);
    EXPECT_LT(Flat(c.transform().position(), {5, 0, 0}), 0.06f);
    // Watches on after the end: a finished patrol must neither turn back nor wrap round to the
    // first waypoint.
    Seconds(5.0f);
    EXPECT_LT(Flat(c.transform().position(), {5, 0, 0}), 0.06f);
    EXPECT_FALSE(c.GetComponent<AIMovement>()->IsMoving());
}

TEST_F(AIControllerTest, AnEmptyPathOrNoPathDoesNothing) {
    Path& empty = MakePath({}, true);
    AIController& onEmpty = Patroller({0, 0, 0}, &empty);
    AIController& without = Patroller({3, 0, 3}, nullptr);
    Seconds(2.0f);
    for (AIController* c : {&onEmpty, &without}) {
        EXPECT_EQ(c->GetCurrentWaypointIndex(), 0);
        EXPECT_FALSE(c->GetComponent<AIMovement>()->currentDestination.has_value());
        // Still the initial infinity, since no waypoint was ever reached.
        EXPECT_EQ(c->timeSinceReachedWaypoint, std::numeric_limits<float>::infinity());
    }
}

TEST_F(AIControllerTest, APathOfOneWaypointThatDoesNotLoopIsWalkedToAndEnds) {
    Path& path = MakePath({{2, 0, 2}}, false);
    AIController& c = Patroller({0, 0, 0}, &path);
    Patrol(c, 3.0f); // one waypoint: walked to, then the patrol ends
    EXPECT_TRUE(c.HasFinishedPatrol());
    EXPECT_LT(Flat(c.transform().position(), {2, 0, 2}), 0.06f);
}

// A derived controller reads what the base looked up at creation.
class ProbeController : public AIController {
public:
    Managers::GameplayManager* manager() const { return gameplayManager.Get(); }
    AIMovement* mover() const { return aiMovement.Get(); }
};

TEST_F(AIControllerTest, CreationLooksUpTheGameplayManagerAndTheMoverForDerivedControllers) {
    // Must exist before the probe is added, because the controller looks the manager up when it is
    // created.
    auto& manager = Make("Managers").AddComponent<Managers::GameplayManager>();
    AIMovement& m = Walker({0, 0, 0});
    auto& probe = m.gameObject().AddComponent<ProbeController>();
    EXPECT_EQ(probe.manager(), &manager);
    EXPECT_EQ(probe.mover(), &m);
}

} // namespace
} // namespace Velmora::AI::Testing
