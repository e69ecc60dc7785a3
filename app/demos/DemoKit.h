#pragma once

#include "engine/core/Scene.h"
#include "engine/input/PointerTarget.h"
#include "engine/render/PrimitiveType.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Velmora {
class Button;
class Text;
} // namespace Velmora

// Small builders shared by the demo scenes: flat-coloured shapes and UI-model pieces.
namespace CoffeeShop::Demos::Kit {

// A primitive drawn at `position` with `size`; with solid, a box collider of the same size as well.
Velmora::GameObject& Shape(Velmora::Scene& scene, const std::string& name, Velmora::PrimitiveType shape,
                           glm::vec3 position, glm::vec3 size, glm::vec4 color, bool solid,
                           Velmora::Transform* parent = nullptr);

// A person `height` tall standing at `position` (feet), turned `yaw` degrees: an animator with the character
// controller, a body the front end draws as a figure posed by it, and a head.
Velmora::GameObject& Person(Velmora::Scene& scene, const std::string& name, glm::vec3 position, float yaw,
                            float height, glm::vec4 shirt, Velmora::Transform* parent = nullptr);

// A screen-space canvas covering the screen; panels on it are built with Velmora::UI (UiBuild.h).
Velmora::GameObject& ScreenCanvas(Velmora::Scene& scene, const std::string& name, int sortOrder = 0);
inline constexpr glm::vec4 kButtonColor{0.20f, 0.45f, 0.75f, 0.95f};
inline constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};

// Takes every press anywhere on the screen (below any other target) and reports horizontal swipes.
class SwipeArea : public Velmora::PointerTarget {
public:
    float minPixels = 60.0f;
    std::function<void(int)> onSwipe; // -1 left, +1 right

    bool HitTest(glm::vec2) const override { return true; }
    void OnPointerDown(const Velmora::PointerEventData&) override {}
    void OnPointerUp(const Velmora::PointerEventData& data) override;
};

// Keeps the camera at an offset from a target and looking ahead of it.
class Follow : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Transform> target;
    glm::vec3 offset{0.0f, 6.0f, -8.0f};
    glm::vec3 lookAhead{0.0f, 0.0f, 6.0f};
    Follow() { RequestHooks(Velmora::HookLateUpdate); }

protected:
    void LateUpdate() override;
};

// Clicks a button as the front end does; returns whether it was clickable.
bool Press(Velmora::Button* button);

} // namespace CoffeeShop::Demos::Kit
