/*
 * Turns draws from the passed generator into points between two corners, in a box or around a
 * centre.
 */
#include "framework/Extensions/VectorExtensions.h"

#include "engine/core/Random.h"

namespace Velmora::Extensions {

glm::vec2 RandomBetween(const glm::vec2& min, const glm::vec2& max, Velmora::Random& random) {
    // One draw per statement fixes the order of the axes, which a repeatable run depends on.
    const float x = random.Range(min.x, max.x);
    const float y = random.Range(min.y, max.y);
    return {x, y};
}

glm::vec3 RandomBetween(const glm::vec3& min, const glm::vec3& max, Velmora::Random& random) {
    const float x = random.Range(min.x, max.x);
    const float y = random.Range(min.y, max.y);
    const float z = random.Range(min.z, max.z);
    return {x, y, z};
}

glm::vec3 RandomInBounds(const Bounds& bounds, Velmora::Random& random) {
    return RandomBetween(bounds.min(), bounds.max(), random);
}

glm::vec3 RandomInRadius(const glm::vec3& centre, float radius, Velmora::Random& random) {
    const glm::vec3 p = random.InsideUnitSphere();
    // The ball point's y is dropped: radius 2 and p (0.5, 0.7, -0.25) give the offset (1, 0,
    // -0.5).
    return {centre.x + p.x * radius, centre.y, centre.z + p.z * radius};
}

} // namespace Velmora::Extensions
