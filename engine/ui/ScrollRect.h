#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

namespace Velmora {

class RectTransform;

// A scroll view: `content` moves behind `viewport` (this object's own rectangle when none is set).
// Normalised positions run 0..1: vertical 1 shows the content's top, 0 its bottom; horizontal 0 shows its
// left edge, 1 its right. Along an axis where the content fits inside the viewport the position reads 0 and
// setting it does nothing.
class ScrollRect final : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Event<glm::vec2> onValueChanged; // raised by the setters with the new normalised position

    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    glm::vec2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    void SetNormalizedPosition(const glm::vec2& value);

    RectTransform* viewRect() const;

private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
};

} // namespace Velmora
