/*
 * Resolves rectangles on demand from anchors, with no caching, so a change to an ancestor shows in
 * the next read. canvasRect and parentArea call each other up the parent chain until a canvas or
 * an object without a parent rectangle ends the walk. The setters work backwards, solving for the
 * sizeDelta or anchoredPosition that yields the wanted rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIScreen.h"

namespace Velmora {

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return GetComponentInParent<Canvas>();
}

// The object's own canvas is tested first, so a nested canvas starts at its own origin, not inside
// its parent's rectangle.
Rect RectTransform::parentArea() const {
    if (Canvas* own = GetComponent<Canvas>()) return Rect{{0.0f, 0.0f}, own->size()};
    if (RectTransform* p = parentRect()) return p->canvasRect();
    if (Canvas* c = canvas()) return Rect{{0.0f, 0.0f}, c->size()};
    return Rect{{0.0f, 0.0f}, scene().System<UIScreen>().size};
}

Rect RectTransform::canvasRect() const {
    const Rect parent = parentArea();
    if (GetComponent<Canvas>()) return parent; // a canvas's own rectangle is the whole canvas
    const glm::vec2 lo = parent.min + parent.size * anchorMin;
    const glm::vec2 hi = parent.min + parent.size * anchorMax;
    // In a parent 400 wide at x = 0, anchors 0 and 1 with sizeDelta -20 and a centred, unshifted
    // pivot give width 380 and left edge 10.
    const glm::vec2 size = (hi - lo) + sizeDelta;
    const glm::vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    return Rect{pivotPoint - size * pivot, size};
}

Rect RectTransform::rect() const {
    const Rect r = canvasRect();
    return Rect{-r.size * pivot, r.size};
}

Rect RectTransform::screenRect() const {
    const Rect r = canvasRect();
    const float scale = canvas() ? canvas()->scaleFactor() : 1.0f;
    return Rect{r.min * scale, r.size * scale};
}

glm::vec2 RectTransform::position() const {
    const Rect r = canvasRect();
    return r.min + r.size * pivot;
}

void RectTransform::SetPosition(const glm::vec2& canvasPoint) {
    anchoredPosition += canvasPoint - position();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect parent = parentArea();
    const float span = parent.size[axis] * (anchorMax[axis] - anchorMin[axis]);
    sizeDelta[axis] = size - span;
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    // Must be read before reparenting, which changes what the anchors refer to.
    const Rect before = canvasRect();
    transform().SetParent(parent ? &parent->transform() : nullptr, false);
    if (!worldPositionStays) return;
    SetSizeWithCurrentAnchors(0, before.size.x);
    SetSizeWithCurrentAnchors(1, before.size.y);
    SetPosition(before.min + before.size * pivot);
}

} // namespace Velmora
