#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Velmora {

// A polyline the front end draws through `positions`, in world space or in its object's local space.
class LineRenderer final : public Component {
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    float width = 0.1f; // world units
    glm::vec4 color{1.0f};

    std::size_t positionCount() const { return positions.size(); }
    void SetPositionCount(std::size_t count) { positions.resize(count, glm::vec3(0.0f)); }
    // An index out of range is refused with a logged error (Get returns zero).
    void SetPosition(std::size_t index, const glm::vec3& position);
    glm::vec3 GetPosition(std::size_t index) const;
    // Point i in world space, whatever useWorldSpace says.
    glm::vec3 WorldPosition(std::size_t index) const;
    Bounds bounds() const;
};

} // namespace Velmora
