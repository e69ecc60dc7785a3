/*
 * Computes the axis-aligned box that encloses a rotated source.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include <glm/mat3x3.hpp>

namespace Velmora {

Bounds NavMeshBuildSource::bounds() const {
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::vec3 e(0.0f);
    // Half extents 2, 1, 1 turned 90 degrees about y become 1, 1, 2.
    for (int axis = 0; axis < 3; ++axis)
        e += glm::abs(r[axis]) * halfExtents[axis];
    return {center, e};
}

} // namespace Velmora
