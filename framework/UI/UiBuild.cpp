/*
 * Creates UI objects with their components and layout already set, and returns references so the
 * caller can adjust them further. Box and Stretch make the rectangles, Label and Fill add one
 * component to an object that already exists, and LabelButton combines all four.
 */
#include "framework/UI/UiBuild.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Velmora::UI {

Canvas& OverlayCanvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject& go = scene.CreateObject(name);
    auto& canvas = go.AddComponent<Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.scaleMode = CanvasScaleMode::Expand; // a panel laid out for 1280 x 720 is never cut off
    canvas.sortOrder = sortOrder;
    go.AddComponent<RectTransform>();
    return canvas;
}

GameObject& Box(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pivot,
                glm::vec2 position, glm::vec2 size, bool active) {
    GameObject& go = scene.CreateObject(name, &parent, active);
    auto& rt = go.AddComponent<RectTransform>();
    // With both anchors at one point, sizeDelta below is the plain size of the rectangle.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

GameObject& Stretch(Scene& scene, const std::string& name, Transform& parent, float margin) {
    GameObject& go = scene.CreateObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    // With the anchors at opposite corners, sizeDelta is added to the parent's size: a margin of
    // 10 in a parent 200 wide gives 200 - 20 = 180.
    rt.sizeDelta = {-2.0f * margin, -2.0f * margin};
    return go;
}

Text& Label(GameObject& go, const std::string& text, float size, glm::vec4 color) {
    auto& t = go.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    // Text takes no pointer hits, so a click on a button's label goes to the button's own image.
    t.raycastTarget = false;
    return t;
}

Image& Fill(GameObject& go, glm::vec4 color, const std::string& sprite) {
    auto& image = go.AddComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

Button& LabelButton(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size, const std::string& text,
                    glm::vec4 color) {
    GameObject& go = Box(scene, name, parent, anchor, pivot, position, size);
    // The image sits on the button's own object, which is where StoreItemUI::SetAffordable looks
    // for the face to grey.
    Fill(go, color, "round");
    auto& button = go.AddComponent<Button>();
    // This has to stay the first child made: StoreItemTemplate reaches the text through
    // children().front().
    GameObject& label = Stretch(scene, "Label", go.transform());
    // The font size follows the height, so a button 56 high gets text of size 28.
    Label(label, text, size.y * 0.5f, {1.0f, 1.0f, 1.0f, 1.0f});
    return button;
}

} // namespace Velmora::UI
