/*
 * Builds small rectangle trees, forces a layout pass and compares the resulting canvas rectangles
 * with sums worked out by hand. Settings and children go in first, because the positions are read
 * only after ForceRebuildLayoutImmediate has placed them. The first two tests cover stacking and
 * size sharing in layout groups; the last chains a group, a size fitter and a scroll view, where
 * the fitted height decides how far the content can scroll.
 */
#include "UITestScene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"

using namespace Velmora;

namespace {

using LayoutTest = UITestScene;

TEST_F(LayoutTest, VerticalGroupStacksChildrenTopDownInsideThePadding) {
    RectTransform& panel = AddRect(root(), {300, 400});
    auto& group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: 300 - 10 - 10 leaves the 280 used below, and only the
    // 20 adds to the height.
    group.padding = {10, 10, 20, 0};
    group.spacing = 5;
    group.childAlignment = Alignment::UpperCenter;
    RectTransform& a = AddRect(panel, {100, 50}, "a");
    RectTransform& hidden = AddRect(panel, {100, 50}, "hidden");
    hidden.gameObject().SetActive(false);
    RectTransform& b = AddRect(panel, {200, 30}, "b");
    b.pivot = {0, 0}; // the pivot does not change where the rectangle goes
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);

    const Rect p = panel.canvasRect();
    const float top = p.max().y - 20;
    EXPECT_EQ(a.canvasRect().min, glm::vec2(p.min.x + 10 + (280 - 100) / 2, top - 50));
    // One spacing, not two: the inactive child between a and b takes up neither height nor a gap.
    EXPECT_EQ(b.canvasRect().min, glm::vec2(p.min.x + 10 + (280 - 200) / 2, top - 50 - 5 - 30));
    EXPECT_EQ(b.canvasRect().size, glm::vec2(200, 30));
    // Width is the widest active child plus side padding, 200 + 20; height is 105, so the
    // preferred size does not depend on the panel's own 300 x 400.
    EXPECT_EQ(group.PreferredSize(), glm::vec2(220, 20 + 50 + 5 + 30));
}

TEST_F(LayoutTest, HorizontalGroupControlsAndExpandsChildSizes) {
    RectTransform& bar = AddRect(root(), {400, 100});
    auto& group = bar.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.childControlWidth = group.childControlHeight = true;
    group.childForceExpandWidth = group.childForceExpandHeight = true;
    group.spacing = 10;
    group.childAlignment = Alignment::MiddleRight;
    RectTransform& a = AddRect(bar, {10, 10}, "a");
    RectTransform& b = AddRect(bar, {10, 10}, "b");
    b.gameObject().AddComponent<LayoutElement>().preferredWidth = 190;
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    // 400 - 10 spacing - (10 + 190) preferred = 190 free, shared equally.
    EXPECT_EQ(a.canvasRect().size, glm::vec2(105, 100));
    // Preferred 190 plus half of the free 190 is 285, and a gets 10 + 95 = 105. The height is
    // stretched to the bar's 100.
    EXPECT_EQ(b.canvasRect().size, glm::vec2(285, 100));
    EXPECT_EQ(b.canvasRect().min.x, a.canvasRect().max().x + 10);
    // 105 + 10 + 285 fills the 400 exactly, so the right alignment has no slack to shift.
    EXPECT_EQ(b.canvasRect().max().x, bar.canvasRect().max().x);
}

TEST_F(LayoutTest, FittedScrollContentScrollsByNormalizedPosition) {
    RectTransform& view = AddRect(root(), {400, 300});
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = AddRect(view, {0, 0});
    // Anchored across the view's top edge with a zero size delta, the content takes its width from
    // the view, while the fitter sets its height: ten rows of 100.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.gameObject().AddComponent<VerticalLayoutGroup>().spacing = 0;
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i)
        AddRect(content, {400, 100}, "row");
    scroll.content = content;
    LayoutRebuilder::ForceRebuildLayoutImmediate(view);
    EXPECT_EQ(content.size(), glm::vec2(400, 1000));
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f); // at the top
    Testing::EventWatcher<glm::vec2> changes(scroll.onValueChanged);
    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(content.canvasRect().min.y, view.canvasRect().min.y); // bottom row at the bottom edge
    scroll.SetVerticalNormalizedPosition(0.5f);
    // 1000 of content in a 300 view leaves 700 to scroll, and half of that is 350. With top
    // anchors and a top pivot, y is the distance scrolled.
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 350.0f);
    scroll.SetVerticalNormalizedPosition(7.0f); // clamped
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
    // Each of the three calls moved the content: 1 to 0, 0 to 0.5, and 0.5 to the clamped 1.
    EXPECT_EQ(changes.count(), 3u);
    EXPECT_EQ(scroll.horizontalNormalizedPosition(), 0.0f); // fits across: nothing to scroll
}

} // namespace
