/*
 * Reads waypoints straight from the object's child transforms, with no list of its own, so adding,
 * removing or reordering children changes the path at once. Lookups by index go through Child,
 * which does the range check.
 */
#include "framework/AI/Path.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/AI/Waypoint.h"

#include <stdexcept>
#include <string>

namespace Velmora::AI {

int Path::GetPointsCount() const {
    return static_cast<int>(transform().childCount());
}

Transform& Path::Child(int index) const {
    // Checked while still signed: -1 cast to size_t would become a huge index.
    if (index < 0 || index >= GetPointsCount())
        throw std::out_of_range("Path '" + gameObject().name + "' has no waypoint " + std::to_string(index) +
                                " (it has " + std::to_string(GetPointsCount()) + ")");
    return *transform().GetChild(static_cast<std::size_t>(index));
}

Waypoint* Path::GetWaypoint(int index) const {
    return Child(index).GetComponent<Waypoint>();
}

glm::vec3 Path::GetWaypointPosition(int index) const {
    return Child(index).position();
}

glm::vec3 Path::GetWaypointRotation(int index) const {
    return Child(index).eulerAngles();
}

} // namespace Velmora::AI
