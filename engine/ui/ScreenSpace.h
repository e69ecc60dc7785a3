#pragma once

#include <glm/vec2.hpp>

namespace Velmora {

class RectTransform;

// Screen points are pixels with the origin at the screen's bottom-left corner, +y up (the window front end
// flips its own coordinates). Only screen-space canvases are covered; world-space UI needs a camera.
namespace ScreenSpace {

bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint);
// The point in `rect`'s local space (canvas units, the pivot at the origin); false, leaving localPoint
// unchanged, when the rectangle is not on a screen-space canvas.
bool TryScreenPointToLocalPoint(const RectTransform& rect, const glm::vec2& screenPoint,
                                glm::vec2& localPoint);

} // namespace ScreenSpace
} // namespace Velmora
