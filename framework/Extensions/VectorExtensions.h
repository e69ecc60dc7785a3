#pragma once

#include "engine/core/Bounds.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Velmora {
class Random;
}

namespace Velmora::Extensions {

// Random vectors drawn from the given generator (the scene's, for a repeatable run). Each axis is uniform
// with both ends included, drawn x, then y, then z.
glm::vec2 RandomBetween(const glm::vec2& min, const glm::vec2& max, Velmora::Random& random);
glm::vec3 RandomBetween(const glm::vec3& min, const glm::vec3& max, Velmora::Random& random);
// A uniform point in the box.
glm::vec3 RandomInBounds(const Bounds& bounds, Velmora::Random& random);
// A point of the horizontal disc around centre at the centre's height, from a unit-ball point, so points
// gather towards the centre.
glm::vec3 RandomInRadius(const glm::vec3& centre, float radius, Velmora::Random& random);

} // namespace Velmora::Extensions
