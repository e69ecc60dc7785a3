#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace Velmora {

// The result of a sample on the navigation mesh.
struct NavMeshHit {
    glm::vec3 position{0.0f}; // the nearest point on the mesh (world units)
    float distance = 0.0f;    // from the sampled point to `position`
    std::uint32_t mask = 0;   // the area bit of the polygon hit (1 << area); 0 when nothing was hit
    bool hit = false;

    // The area index of the polygon hit, or -1.
    int area() const {
        for (int i = 0; i < 32; ++i)
            if (mask == (1u << i)) return i;
        return -1;
    }
};

} // namespace Velmora
