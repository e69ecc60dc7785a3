/*
 * Gives checked access to the points of a line and derives its world box from them, with
 * WorldPosition building on GetPosition and so sharing its range check.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <string>

namespace Velmora {

void LineRenderer::SetPosition(std::size_t index, const glm::vec3& position) {
    if (index >= positions.size()) {
        Log::Error("LineRenderer on '" + gameObject().name + "': position index " + std::to_string(index) +
                   " out of range (count " + std::to_string(positions.size()) + ")");
        return;
    }
    positions[index] = position;
}

glm::vec3 LineRenderer::GetPosition(std::size_t index) const {
    if (index >= positions.size()) {
        Log::Error("LineRenderer on '" + gameObject().name + "': position index " + std::to_string(index) +
                   " out of range (count " + std::to_string(positions.size()) + ")");
        return glm::vec3(0.0f);
    }
    return positions[index];
}

glm::vec3 LineRenderer::WorldPosition(std::size_t index) const {
    const glm::vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    // Without points the box has no size and sits at the object, which also keeps WorldPosition(0)
    // from logging an error.
    if (positions.empty()) return {transform().position(), glm::vec3(0.0f)};
    Bounds b{WorldPosition(0), glm::vec3(0.0f)};
    for (std::size_t i = 1; i < positions.size(); ++i)
        b.Encapsulate(WorldPosition(i));
    // The points lie on the line's centre, so a width of 0.1 adds 0.05 on each side.
    b.extents += glm::vec3(width * 0.5f);
    return b;
}

} // namespace Velmora
