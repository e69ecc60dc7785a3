#pragma once

#include <glm/vec2.hpp>

namespace Velmora {

// An axis-aligned rectangle: min corner and size, +y up.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    // Min edges inside, max edges outside, so neighbouring rectangles never both contain a point.
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

} // namespace Velmora
