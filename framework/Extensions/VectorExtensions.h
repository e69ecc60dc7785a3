#pragma once

#include "engine/core/Bounds.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Velmora {
class Random;
}

namespace Velmora::Extensions {

// Random vectors drawn from the given generator (the scene's, for a repeatable run). The extended vector
// is ignored; each axis is uniform with both ends included, drawn x, then y, then z.
struct Vector2Extensions {
    Vector2Extensions() = delete;
    static glm::vec2 Random(const glm::vec2& ignored, const glm::vec2& min, const glm::vec2& max,
                            Velmora::Random& random);
};

struct Vector3Extensions {
    Vector3Extensions() = delete;
    static glm::vec3 Random(const glm::vec3& ignored, const glm::vec3& min, const glm::vec3& max,
                            Velmora::Random& random);
    // A uniform point in the box.
    static glm::vec3 RandomInBounds(const glm::vec3& ignored, const Bounds& bounds, Velmora::Random& random);
    // A point of the horizontal disc around centre at the centre's height, from a unit-ball point, so points
    // gather towards the centre.
    static glm::vec3 RandomInRadius(const glm::vec3& ignored, const glm::vec3& centre, float radius,
                                    Velmora::Random& random);
};

} // namespace Velmora::Extensions
