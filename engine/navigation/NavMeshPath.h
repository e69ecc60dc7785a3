#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace Velmora {

enum class NavMeshPathStatus {
    PathComplete, // reaches the (snapped) target
    PathPartial,  // ends at the reachable point nearest the target
    PathInvalid,  // no path: an end is off the mesh
};

// A straight (string-pulled) path: the corners an agent walks through, start and end included.
struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    float length() const;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

} // namespace Velmora
