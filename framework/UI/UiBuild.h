#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Velmora {
class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
} // namespace Velmora

namespace Velmora::UI {

// A screen-space canvas of its own, at the root of the scene, laid out for 1280 x 720, which it always shows
// whole, and drawn over those of lower sortOrder.
Canvas& OverlayCanvas(Scene& scene, const std::string& name, int sortOrder);

// Small builders for panels made in code: a rectangle anchored at one point of its parent, a stretched
// rectangle with a margin, a label and a flat image.
GameObject& Box(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pivot,
                glm::vec2 position, glm::vec2 size, bool active = true);
GameObject& Stretch(Scene& scene, const std::string& name, Transform& parent, float margin = 0.0f);
Text& Label(GameObject& go, const std::string& text, float size, glm::vec4 color);
Image& Fill(GameObject& go, glm::vec4 color, const std::string& sprite = "");
// A rounded button with a centred label; the label is the button object's first child.
Button& LabelButton(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size, const std::string& text,
                    glm::vec4 color);

} // namespace Velmora::UI
