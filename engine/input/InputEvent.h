#pragma once

#include <glm/vec2.hpp>

namespace Velmora {

// Keys the game and the desktop front end know; the front end maps its own codes onto these.
enum class Key { Unknown, W, A, S, D, Up, Down, Left, Right, Space, Escape, Return, F12 };

// Screen positions are pixels with the origin at the bottom-left corner and y growing upwards, as the
// cameras have them.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f}; // where this pointer went down
    glm::vec2 delta{0.0f};         // since the previous event of this pointer
};

// A pixel rectangle on the screen: min is its bottom-left corner.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Min edges inclusive, max edges exclusive, so neighbouring rectangles never both claim a point.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

} // namespace Velmora
