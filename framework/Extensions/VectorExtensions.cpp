#include "framework/Extensions/VectorExtensions.h"

#include "engine/core/Random.h"

namespace Velmora::Extensions {

glm::vec2 Vector2Extensions::Random(const glm::vec2&, const glm::vec2& min, const glm::vec2& max,
                                    Velmora::Random& random) {
    const float x = random.Range(min.x, max.x);
    const float y = random.Range(min.y, max.y);
    return {x, y};
}

glm::vec3 Vector3Extensions::Random(const glm::vec3&, const glm::vec3& min, const glm::vec3& max,
                                    Velmora::Random& random) {
    const float x = random.Range(min.x, max.x);
    const float y = random.Range(min.y, max.y);
    const float z = random.Range(min.z, max.z);
    return {x, y, z};
}

glm::vec3 Vector3Extensions::RandomInBounds(const glm::vec3& ignored, const Bounds& bounds,
                                            Velmora::Random& random) {
    return Random(ignored, bounds.min(), bounds.max(), random);
}

glm::vec3 Vector3Extensions::RandomInRadius(const glm::vec3&, const glm::vec3& centre, float radius,
                                            Velmora::Random& random) {
    const glm::vec3 p = random.InsideUnitSphere();
    return {centre.x + p.x * radius, centre.y, centre.z + p.z * radius};
}

} // namespace Velmora::Extensions
