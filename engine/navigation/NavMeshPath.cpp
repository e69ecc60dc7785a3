/*
 * Sums the 3D distances between neighbouring corners; with fewer than two the length is 0.
 */
#include "engine/navigation/NavMeshPath.h"

#include <glm/geometric.hpp>

namespace Velmora {

float NavMeshPath::length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

} // namespace Velmora
