/*
 * Measures and places the children of a row or column. PreferredSize adds up what the children
 * need, while SetLayout writes their anchors, sizes and positions. Both begin with layoutChildren
 * and ChildSize, so they agree on which children count and how large each is before expansion. One
 * body serves both directions by indexing vectors with a main and a cross axis (0 is x, 1 is y).
 * PreferredSizeOf and PreferredSize call each other down through nested groups, and nothing is
 * cached.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Scene.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Velmora {

// Later sources override earlier ones, per axis for the element: a group preferring 300 x 120 with
// a LayoutElement of width -1 and height 50 gives 300 x 50.
glm::vec2 PreferredSizeOf(RectTransform& rect) {
    glm::vec2 size = rect.size();
    if (auto* group = rect.GetComponent<LayoutGroup>(); group && group->enabled())
        size = group->PreferredSize();
    if (auto* element = rect.GetComponent<LayoutElement>(); element && element->enabled()) {
        if (element->preferredWidth >= 0.0f) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0.0f) size.y = element->preferredHeight;
    }
    return size;
}

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf() || child->gameObject().isBeingDestroyed()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rect);
    }
    if (reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

glm::vec2 LayoutGroup::ChildSize(RectTransform& child) const {
    const glm::vec2 own = child.size();
    const glm::vec2 preferred = (childControlWidth || childControlHeight) ? PreferredSizeOf(child) : own;
    return {childControlWidth ? preferred.x : own.x, childControlHeight ? preferred.y : own.y};
}

glm::vec2 LayoutGroup::PreferredSize() const {
    const std::vector<RectTransform*> children = layoutChildren();
    const int main = mainAxis_, cross = 1 - mainAxis_;
    glm::vec2 total{0.0f};
    for (RectTransform* c : children) {
        const glm::vec2 s = ChildSize(*c);
        total[main] += s[main];
        total[cross] = std::max(total[cross], s[cross]);
    }
    // The count is unsigned, so without the empty check size() - 1 would wrap to a huge number.
    if (!children.empty()) total[main] += spacing * static_cast<float>(children.size() - 1);
    return total + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void LayoutGroup::SetLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*> children = layoutChildren();
    if (children.empty()) return;
    const int main = mainAxis_, cross = 1 - mainAxis_;
    const Rect area = self->canvasRect();
    const glm::vec2 inner = area.size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = main == 0 ? childControlHeight : childControlWidth;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = main == 0 ? childForceExpandHeight : childForceExpandWidth;

    std::vector<glm::vec2> sizes;
    sizes.reserve(children.size());
    float used = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        glm::vec2 s = ChildSize(*c);
        if (controlCross && expandCross) s[cross] = inner[cross];
        used += s[main];
        sizes.push_back(s);
    }
    // With inner width 300, children of 100 and 50 and spacing 10, used is 160 and free is 140;
    // each child gains 70, giving 170 + 10 + 120 = 300. Children that overflow leave free negative
    // and are not shrunk.
    const float free = inner[main] - used;
    if (controlMain && expandMain && free > 0.0f) {
        for (glm::vec2& s : sizes)
            s[main] += free / static_cast<float>(sizes.size());
        used = inner[main];
    }

    // Canvas-space corners of the padded area; rows go left to right, columns top to bottom.
    const glm::vec2 innerMin = area.min + glm::vec2(padding.left, padding.bottom);
    const float h = HorizontalFactor(childAlignment), v = VerticalFactor(childAlignment);
    const glm::vec2 align{h, v};
    // For a row the cursor is the next child's left edge, for a column its top edge. A column
    // using 100 of 400 from y = 0 with v = 0.5 starts at 400 - 150 = 250 and ends at 150.
    float cursor =
        main == 0 ? innerMin.x + (inner.x - used) * h : innerMin.y + inner.y - (inner.y - used) * (1 - v);
    const glm::vec2 topLeft{area.min.x, area.min.y + area.size.y};
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const glm::vec2 s = sizes[i];
        glm::vec2 minCorner;
        if (main == 0) {
            minCorner.x = cursor;
            cursor += s.x + spacing;
        } else {
            cursor -= s.y;
            minCorner.y = cursor;
            cursor -= spacing;
        }
        minCorner[cross] = innerMin[cross] + (inner[cross] - s[cross]) * align[cross];
        // Coinciding anchors span nothing, so sizeDelta is the whole size and anchoredPosition is
        // the pivot's offset from the top-left corner. A 100 x 50 child at (10, 340) with a
        // centred pivot, under a corner at (0, 400), gets (60, -35).
        c.anchorMin = c.anchorMax = glm::vec2(0.0f, 1.0f);
        c.sizeDelta = s;
        c.anchoredPosition = minCorner + s * c.pivot - topLeft;
    }
}

} // namespace Velmora
