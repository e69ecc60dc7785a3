/*
 * Computes the world bounds of a box and the size its physics shape is built with.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

#include <glm/mat4x4.hpp>

namespace Velmora {

Bounds BoxCollider::bounds() const {
    const glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec3 half = glm::abs(size_) * 0.5f;
    glm::vec3 e(0.0f);
    // Adding absolute column parts covers a rotated box: a unit cube turned 45 degrees reaches
    // about 0.71.
    for (int col = 0; col < 3; ++col)
        e += glm::abs(glm::vec3(m[col])) * half[col];
    return {glm::vec3(m * glm::vec4(center(), 1.0f)), e};
}

Collider::ShapeData BoxCollider::shapeData() const {
    ShapeData d;
    d.kind = ShapeKind::Box;
    d.size = glm::abs(size_);
    return d;
}

} // namespace Velmora
