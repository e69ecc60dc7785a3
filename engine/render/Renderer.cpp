/*
 * Derives a primitive's local and world boxes and tests the world box against one camera or the
 * scene's active ones.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

#include <glm/mat4x4.hpp>

namespace Velmora {

Bounds Renderer::localBounds() const {
    glm::vec3 extents = glm::abs(size) * 0.5f;
    // A plane is flat whatever size.y says.
    if (shape == PrimitiveType::Plane) extents.y = 0.0f;
    return {center, extents};
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const glm::mat4 m = transform().localToWorldMatrix();
    // The absolute matrix maps half-sizes to a world box around the transformed one.
    const glm::vec3 c = glm::vec3(m * glm::vec4(local.center, 1.0f));
    glm::vec3 e(0.0f);
    // Summing absolute columns covers any rotation: a unit cube turned 45 degrees about Y gets x
    // and z extents of 0.5 * 0.707 * 2, about 0.707.
    for (int col = 0; col < 3; ++col)
        e += glm::abs(glm::vec3(m[col])) * local.extents[col];
    return {c, e};
}

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    return isActiveAndEnabled() && camera.IsVisible(bounds());
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    // Computed once, since it is the same for each camera.
    const Bounds b = bounds();
    for (Camera* c : Camera::AllActive(scene()))
        if (c->IsVisible(b)) return true;
    return false;
}

} // namespace Velmora
