#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

namespace Velmora {

class Canvas;

// The layout rectangle of a UI object, relative to the rectangle of the nearest RectTransform above it (or,
// at the top, the whole canvas). Anchors are fractions of the parent rectangle; sizeDelta is the size beyond
// the anchors' span; anchoredPosition places the pivot relative to the anchors' reference point. Canvas
// space: canvas units with the origin at the canvas's bottom-left corner, +y up. No rotation or scale.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    RectTransform* parentRect() const; // the RectTransform of the parent object, or none
    Canvas* canvas() const;            // the nearest canvas at or above this object, or none

    Rect rect() const;       // in local space: the pivot is the origin
    Rect canvasRect() const; // in canvas space
    Rect screenRect() const; // in pixels (screen-space canvases)
    glm::vec2 size() const { return rect().size; }

    glm::vec2 position() const; // the pivot in canvas space
    void SetPosition(const glm::vec2& canvasPoint);
    glm::vec2 TransformPoint(const glm::vec2& local) const { return position() + local; }
    glm::vec2 InverseTransformPoint(const glm::vec2& canvasPoint) const { return canvasPoint - position(); }

    // Sets the size along axis 0 (width) or 1 (height), whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Reparents the object; with worldPositionStays the rectangle keeps its place and size on the canvas.
    void SetParent(RectTransform* parent, bool worldPositionStays = true);

private:
    Rect parentArea() const; // the parent's rectangle in canvas space
};

} // namespace Velmora
