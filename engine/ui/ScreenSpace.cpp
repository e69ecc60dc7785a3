/*
 * Answers questions about screen points by converting pixels to canvas units and comparing them
 * with the rectangle there. A rectangle with no canvas, or on a world-space one, makes both
 * functions return false.
 */
#include "engine/ui/ScreenSpace.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::ScreenSpace {

namespace {
const Canvas* OverlayCanvas(const RectTransform& rect) {
    const Canvas* c = rect.canvas();
    return c && c->renderMode == CanvasRenderMode::ScreenSpaceOverlay ? c : nullptr;
}
} // namespace

bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint) {
    const Canvas* c = OverlayCanvas(rect);
    return c && rect.canvasRect().Contains(c->ScreenToCanvasPoint(screenPoint));
}

bool TryScreenPointToLocalPoint(const RectTransform& rect, const glm::vec2& screenPoint,
                                glm::vec2& localPoint) {
    const Canvas* c = OverlayCanvas(rect);
    if (!c) return false;
    // At scale 2 with the pivot at (100, 50), pixel (240, 120) becomes (120, 60), then local (20,
    // 10).
    localPoint = rect.InverseTransformPoint(c->ScreenToCanvasPoint(screenPoint));
    return true;
}

} // namespace Velmora::ScreenSpace
