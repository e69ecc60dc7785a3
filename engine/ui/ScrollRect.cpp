/*
 * Maps scroll positions to the distance between the lower edges of content and view, both measured
 * in canvas space. Nothing is stored: reading derives the position from the rectangles, and
 * setting shifts the content's anchoredPosition.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Velmora {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::NormalizedPosition(int axis) const {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return 0.0f;
    const Rect cr = c->canvasRect(), vr = v->canvasRect();
    const float hidden = cr.size[axis] - vr.size[axis];
    if (hidden <= 0.0f) return 0.0f;
    return std::clamp((vr.min[axis] - cr.min[axis]) / hidden, 0.0f, 1.0f);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    const Rect cr = c->canvasRect(), vr = v->canvasRect();
    const float hidden = cr.size[axis] - vr.size[axis];
    if (hidden <= 0.0f) return;
    // With a view of 400 at 0 and content of 1000, hidden is 600; value 0.25 puts the content's
    // min at -150.
    const float wantedMin = vr.min[axis] - std::clamp(value, 0.0f, 1.0f) * hidden;
    c->anchoredPosition[axis] += wantedMin - cr.min[axis];
    onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& value) {
    // Each axis raises its own event, so the first may still carry the old y.
    SetNormalizedPosition(0, value.x);
    SetNormalizedPosition(1, value.y);
}

} // namespace Velmora
