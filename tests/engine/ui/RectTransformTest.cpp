#include "UITestScene.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/UIScreen.h"

using namespace Velmora;

namespace {

using RectTransformTest = UITestScene;

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsGiveTheCanvasRect) {
    // A 200 x 100 box centred on the canvas, a strip stretched along the top, and a child of the box
    // pinned to its bottom-left corner by its own bottom-left pivot.
    RectTransform& box = AddRect(root(), {200, 100});
    box.anchoredPosition = {10, 20};
    RectTransform& strip = AddRect(root(), {-40, 150});
    strip.anchorMin = {0, 1};
    strip.anchorMax = {1, 1};
    strip.pivot = {0.5f, 1};
    RectTransform& corner = AddRect(box, {20, 20});
    corner.anchorMin = corner.anchorMax = corner.pivot = {0, 0};
    corner.anchoredPosition = {5, 5};

    EXPECT_EQ(box.canvasRect().min, glm::vec2(540 - 100 + 10, 960 - 50 + 20));
    EXPECT_EQ(box.position(), glm::vec2(550, 980));
    EXPECT_EQ(strip.canvasRect().min, glm::vec2(20, 1920 - 150));
    EXPECT_EQ(strip.canvasRect().size, glm::vec2(1040, 150));
    EXPECT_EQ(corner.canvasRect().min, box.canvasRect().min + glm::vec2(5, 5));
    EXPECT_EQ(corner.rect().min, glm::vec2(0, 0)); // local space: the pivot is the origin
    EXPECT_EQ(box.rect().min, glm::vec2(-100, -50));
}

TEST_F(RectTransformTest, CanvasScalesBetweenWidthAndHeight) {
    Canvas& canvas = *root().GetComponent<Canvas>();
    scene().System<UIScreen>().size = {540, 960}; // half the reference
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.size(), glm::vec2(1080, 1920));
    scene().System<UIScreen>().size = {2160, 960}; // twice as wide, half as tall: blended to 1
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    canvas.matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    canvas.scaleMode = CanvasScaleMode::Expand; // the whole reference shows: by the tighter side
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.size(), glm::vec2(4320, 1920));
}

TEST_F(RectTransformTest, ScreenPointsInAndOutOfARect) {
    RectTransform& box = AddRect(root(), {200, 100});
    scene().System<UIScreen>().size = {540, 960}; // scale 0.5: the box covers pixels (220..320, 455..505)
    EXPECT_TRUE(ScreenSpace::RectangleContainsScreenPoint(box, {270, 480}));
    EXPECT_TRUE(ScreenSpace::RectangleContainsScreenPoint(box, {220, 455}));  // min edges are inside
    EXPECT_FALSE(ScreenSpace::RectangleContainsScreenPoint(box, {320, 480})); // max edges are not
    EXPECT_FALSE(ScreenSpace::RectangleContainsScreenPoint(box, {270, 520}));
    glm::vec2 local{-1};
    ASSERT_TRUE(ScreenSpace::TryScreenPointToLocalPoint(box, {320, 505}, local));
    EXPECT_EQ(local, glm::vec2(100, 50));

    root().GetComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    local = {7, 7};
    EXPECT_FALSE(ScreenSpace::TryScreenPointToLocalPoint(box, {320, 505}, local));
    EXPECT_EQ(local, glm::vec2(7, 7));
    EXPECT_FALSE(ScreenSpace::RectangleContainsScreenPoint(box, {270, 480}));
}

TEST_F(RectTransformTest, ReparentingKeepsThePlaceOnTheCanvas) {
    RectTransform& content = AddRect(root(), {500, 1000});
    content.anchoredPosition = {0, -300};
    RectTransform& row = AddRect(content, {400, 80});
    row.anchorMin = row.anchorMax = {0, 1};
    row.anchoredPosition = {250, -120};
    const Rect before = row.canvasRect();
    row.SetParent(&root());
    EXPECT_EQ(row.canvasRect().min, before.min);
    EXPECT_EQ(row.canvasRect().size, before.size);
    content.anchoredPosition.y += 200; // the content moves; the row stays on screen
    EXPECT_EQ(row.canvasRect().min, before.min);
}

} // namespace
