#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Velmora {

// A half-line in world units; direction is kept normalised (a zero direction stays zero).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d)
        : origin(o)
        , direction(glm::dot(d, d) > 0.0f ? glm::normalize(d) : d) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Velmora
