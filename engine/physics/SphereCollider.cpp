/*
 * Gives a sphere's world bounds and the unscaled radius its Bullet shape is built from; a negative
 * radius counts as positive in both.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace Velmora {

Bounds SphereCollider::bounds() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    // Radius 0.5 under scale (1, -3, 2) gives 1.5.
    const float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return {WorldCenter(), glm::vec3(r)};
}

Collider::ShapeData SphereCollider::shapeData() const {
    ShapeData d;
    d.kind = ShapeKind::Sphere;
    d.radius = std::abs(radius_);
    return d;
}

} // namespace Velmora
