/*
 * Checks by pixel colour how Ui::DrawJoystick shows a stick that is covered, held by different
 * pointers, or not held. Each case builds its own Stage, so no hold carries over, and passes it to
 * Draw, which renders one frame and returns the colour at a point. The green channel decides most
 * checks: the white handle is high in it, while the red panel and the empty frame are low. Both
 * tests skip when no window opens.
 */
#include "app/ui/JoystickView.h"

#include "app/ui/UiModelView.h"
#include "app/window/Window.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/KeyboardJoystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWindow.h"
#include "support/UiFrame.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace CoffeeShop;

namespace {

constexpr int kWidth = 320, kHeight = 180;
// Must differ from the finger's id 1 and from KeyboardJoystick::pointerId, or the cases below
// would no longer be distinct.
constexpr int kAutopilot = 7;

// A stick held at a screen point, and an opaque panel over the left half of the screen.
struct Stage {
    Velmora::Scene scene;
    Velmora::Joystick* stick = nullptr;
    Stage() {
        scene.System<Velmora::InputSystem>().screenSize = {float(kWidth), float(kHeight)};
        stick = &scene.CreateObject("Joystick").AddComponent<Velmora::Joystick>();
        stick->background.size = {100.0f, 100.0f};
        Velmora::GameObject& panel = scene.CreateObject("Panel");
        auto& canvas = panel.AddComponent<Velmora::Canvas>();
        // Matches the window, so a canvas unit is one pixel and anchors 0 to 0.5 span x 0 to 160:
        // a stick at x 80 is covered, one at 240 is clear.
        canvas.referenceResolution = {float(kWidth), float(kHeight)};
        canvas.sortOrder = 20;
        panel.AddComponent<Velmora::RectTransform>();
        Velmora::GameObject& half = scene.CreateObject("Half", &panel.transform());
        auto& rt = half.AddComponent<Velmora::RectTransform>();
        rt.anchorMin = {0.0f, 0.0f};
        rt.anchorMax = {0.5f, 1.0f};
        rt.sizeDelta = {0.0f, 0.0f};
        half.AddComponent<Velmora::Image>().color = {0.8f, 0.1f, 0.1f, 1.0f};
        scene.StepFrames(1);
    }
    void Hold(int pointer, glm::vec2 at) { stick->OnPointerDown({pointer, at, at, {0.0f, 0.0f}}); }
};

// A hold by faintPointer is drawn faint; nullopt names no such pointer.
glm::ivec3 Draw(Window::Window& window, Stage& stage, std::optional<int> faintPointer, glm::ivec2 at) {
    Testing::DrawUiFrame(window, stage.scene,
                         [&] { Ui::DrawJoystick(stage.scene, float(kHeight), faintPointer); });
    return Testing::PixelAt(window, at);
}

TEST(JoystickView, AnOpenPanelCoversTheHeldStick) {
    auto window = CoffeeShop::Testing::OpenTestWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no video device";
    Stage stage;
    stage.Hold(1, {80.0f, 90.0f});
    const glm::ivec3 under = Draw(*window, stage, std::nullopt, {80, 90});
    EXPECT_GT(under.r, 150);
    EXPECT_LT(under.g, 80) << "the panel's red, not the stick's white handle";
}

// The handle under a finger reads at a glance; under the autopilot's it is a faint outline; a stick nobody
// holds, or the keys steer, is not drawn.
TEST(JoystickView, OnlyAFingerOnTheStickDrawsItPlainly) {
    auto window = CoffeeShop::Testing::OpenTestWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no video device";
    // Right of the panel, and on the middle row, so it is the same point whether y counts from the
    // top or the bottom.
    const glm::vec2 at{240.0f, 90.0f};
    Stage finger;
    finger.Hold(1, at);
    const int plain = Draw(*window, finger, kAutopilot, at).g;
    Stage autopilot;
    autopilot.Hold(kAutopilot, at);
    const int faint = Draw(*window, autopilot, kAutopilot, at).g;
    Stage nobody;
    const int none = Draw(*window, nobody, kAutopilot, at).g;
    EXPECT_GT(plain, 150);
    EXPECT_LT(faint, 40) << "the faint stick's handle is an outline: its middle shows the scene";
    EXPECT_LT(none, 10);
    for (const std::optional<int> faint : {std::optional<int>(kAutopilot), std::optional<int>()}) {
        Stage keys;
        keys.Hold(Velmora::KeyboardJoystick::pointerId, at);
        // The base is 100 wide, so its rim is 50 from the centre: x 290, read one pixel inside at
        // 289.
        const glm::vec2 ring = at + glm::vec2(50.0f, 0.0f); // on the base's rim
        EXPECT_LT(Draw(*window, keys, faint, {int(ring.x) - 1, int(ring.y)}).g, 10) << "no ring for the keys";
    }
}

} // namespace
