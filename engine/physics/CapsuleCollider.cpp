/*
 * Derives a capsule's world bounds and its shape data, tolerating negative sizes and out-of-range
 * directions.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Velmora {

Bounds CapsuleCollider::bounds() const {
    const int axis = std::clamp(direction_, 0, 2);
    const glm::vec3 s = glm::abs(transform().lossyScale());
    const float r = std::abs(radius_) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Half the straight part between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5.
    // A capsule shorter than its two caps gives 0 and is bounded as a sphere.
    const float half = std::max(std::abs(height_) * s[axis] * 0.5f - r, 0.0f);
    glm::vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    const glm::vec3 a = transform().rotation() * localAxis * half;
    const glm::vec3 c = WorldCenter();
    Bounds b = Bounds::FromMinMax(glm::min(c - a, c + a), glm::max(c - a, c + a));
    b.extents += glm::vec3(r);
    return b;
}

Collider::ShapeData CapsuleCollider::shapeData() const {
    ShapeData d;
    d.kind = ShapeKind::Capsule;
    d.radius = std::abs(radius_);
    d.height = std::max(std::abs(height_), 2.0f * d.radius);
    d.direction = std::clamp(direction_, 0, 2);
    return d;
}

} // namespace Velmora
