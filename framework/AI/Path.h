#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Velmora::AI {

class Waypoint;

// An ordered list of waypoints: the direct children of this object, in child order. Indices out of range
// throw std::out_of_range naming the path.
class Path : public Component {
public:
    bool isLoop = false; // a patrol returns to the first waypoint after the last

    // Display settings for editors and debug drawing; not read at run time.
    bool showWaypoints = true;
    float waypointRadius = 0.3f;
    glm::vec4 waypointColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 selectedWaypointColor{0.0f, 1.0f, 0.0f, 1.0f};
    std::string textStyle;
    bool showPath = true;
    glm::vec4 gizmosPathColor{0.0f, 0.0f, 1.0f, 1.0f};

    bool IsLoop() const { return isLoop; }
    int GetPointsCount() const;
    int GetLastIndex() const { return GetPointsCount() - 1; }
    bool IsLastWaypoint(int index) const { return GetPointsCount() == index + 1; }
    int GetNextIndex(int index) const { return IsLastWaypoint(index) ? 0 : index + 1; }
    // The Waypoint on child index, or null when that child has none.
    Waypoint* GetWaypoint(int index) const;
    glm::vec3 GetWaypointPosition(int index) const;
    glm::vec3 GetWaypointRotation(int index) const; // world Euler angles, degrees, each in [0, 360)

private:
    Transform& Child(int index) const;
};

} // namespace Velmora::AI
