/*
 * Checks that a path takes its waypoints from the children of its own object, in sibling order,
 * and that stepping past the last one returns to the first. The second test covers indexes outside
 * the child list, which must throw an error that names the object, and a child that has no
 * waypoint component, which gives null instead.
 */
#include "framework/AI/Path.h"

#include "framework/AI/Waypoint.h"
#include "support/SceneFixture.h"

#include <stdexcept>

namespace Velmora::AI {
namespace {

class PathTest : public Testing::SceneFixture {};

TEST_F(PathTest, WaypointsAreTheChildrenInOrder) {
    GameObject& root = Make("Path", {10, 0, 0});
    Path& path = root.AddComponent<Path>();
    EXPECT_EQ(path.GetPointsCount(), 0);
    // The last index is the count minus one, so an empty path gives 0 - 1 = -1.
    EXPECT_EQ(path.GetLastIndex(), -1);
    for (int i = 0; i < 3; ++i) {
        GameObject& child = Make("P" + std::to_string(i), {static_cast<float>(i), 0, 1}, &root.transform());
        child.AddComponent<Waypoint>().waypointTolerance = 0.5f + static_cast<float>(i);
    }
    root.transform().GetChild(1)->SetEulerAngles({0, -90, 0});

    EXPECT_EQ(path.GetPointsCount(), 3);
    EXPECT_EQ(path.GetLastIndex(), 2);
    EXPECT_FALSE(path.IsLastWaypoint(1));
    EXPECT_TRUE(path.IsLastWaypoint(2));
    EXPECT_EQ(path.GetNextIndex(0), 1);
    EXPECT_EQ(path.GetNextIndex(2), 0);
    EXPECT_EQ(path.GetWaypoint(2)->GetWaypointTolerance(), 2.5f);
    // The root stands at x = 10, which must not be added to the x = 2 the child was made with.
    EXPECT_EQ(path.GetWaypointPosition(2), glm::vec3(2, 0, 1));
    // The child was turned by -90 degrees, which reads back as -90 + 360 = 270.
    EXPECT_NEAR(path.GetWaypointRotation(1).y, 270.0f, 1e-3f);
    EXPECT_FALSE(path.IsLoop());

    Waypoint defaults;
    EXPECT_EQ(defaults.GetWaypointTolerance(), 1.0f);
    EXPECT_EQ(defaults.GetDwellTime().minTime, 0.0f);
    EXPECT_EQ(defaults.GetDwellTime().maxTime, 0.0f);
}

TEST_F(PathTest, AnIndexOutOfRangeIsAClearError) {
    GameObject& root = Make("Queue line");
    Path& path = root.AddComponent<Path>();
    Make("P0", {}, &root.transform());
    EXPECT_EQ(path.GetWaypoint(0), nullptr) << "a child without a Waypoint";
    try {
        path.GetWaypointPosition(3);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Queue line"), std::string::npos);
    }
    EXPECT_THROW(path.GetWaypoint(-1), std::out_of_range);
}

} // namespace
} // namespace Velmora::AI
