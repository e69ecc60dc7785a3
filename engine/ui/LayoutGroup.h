#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Velmora {

class RectTransform;

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Places the active direct children of its object in a row or column, in child order, inside the padding.
// Laid-out children get top-left anchors, and their anchoredPosition and sizeDelta are written by the group.
// Along each axis a child keeps its own size unless childControl* is set: then it takes its preferred size
// (LayoutElement, else its own group's preferred size, else its current size), and with childForceExpand*
// also a share of the free space (main axis) or the full inner size (cross axis). The block of children
// sits in the padding by childAlignment. Positions update on LayoutRebuilder::ForceRebuildLayoutImmediate.
class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0.0f;
    Alignment childAlignment = Alignment::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    // Lays out the children now, from this object's current rectangle.
    void SetLayout();
    // Padding plus the children's sizes (and spacing along the main axis), in canvas units.
    glm::vec2 PreferredSize() const;

protected:
    explicit LayoutGroup(int mainAxis)
        : mainAxis_(mainAxis) {}

private:
    std::vector<RectTransform*> layoutChildren() const;
    glm::vec2 ChildSize(RectTransform& child) const; // before any expansion
    int mainAxis_;                                   // 0: a row, 1: a column
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup()
        : LayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup()
        : LayoutGroup(1) {}
};

// Preferred-size preferences of a child, shared by layout groups and size fitters.
glm::vec2 PreferredSizeOf(RectTransform& rect);

} // namespace Velmora
