#include "app/ui/UiModelView.h"

#include "app/window/Window.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScreen.h"
#include "support/TestWindow.h"
#include "support/UiFrame.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using namespace CoffeeShop;

namespace {

constexpr int kWidth = 320, kHeight = 180;
constexpr float kPixelsPerUnit = float(kHeight) / 10.0f; // the camera's orthographic view is 10 units tall

// A HUD button in the top-left corner and a world label (a white 60 x 20 pixel plate) at a screen point.
struct Stage {
    Velmora::Scene scene;
    explicit Stage(glm::vec2 labelAt) {
        Velmora::GameObject& eye = scene.CreateObject("Camera");
        eye.transform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& camera = eye.AddComponent<Velmora::Camera>();
        camera.orthographic = true;
        camera.pixelSize = {float(kWidth), float(kHeight)};

        Velmora::GameObject& hud = scene.CreateObject("Hud");
        hud.AddComponent<Velmora::Canvas>().referenceResolution = {float(kWidth), float(kHeight)};
        hud.AddComponent<Velmora::RectTransform>();
        Velmora::GameObject& button = scene.CreateObject("Button", &hud.transform());
        auto& rt = button.AddComponent<Velmora::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.0f, 1.0f};
        rt.sizeDelta = {80.0f, 40.0f};
        button.AddComponent<Velmora::Button>();

        // Scaled so one canvas unit is one pixel, as the shop's labels are near the camera.
        Velmora::GameObject& label = scene.CreateObject("Label");
        label.transform().SetPosition(camera.ScreenToWorldPoint({labelAt, 10.0f}));
        label.transform().SetLocalScale(glm::vec3(1.0f / kPixelsPerUnit));
        label.AddComponent<Velmora::Canvas>().renderMode = Velmora::CanvasRenderMode::WorldSpace;
        label.AddComponent<Velmora::RectTransform>();
        Velmora::GameObject& plate = scene.CreateObject("Plate", &label.transform());
        plate.AddComponent<Velmora::RectTransform>().sizeDelta = {60.0f, 20.0f};
        plate.AddComponent<Velmora::Image>().color = {1.0f, 1.0f, 1.0f, 1.0f};
        scene.StepFrames(1);
    }
};

// The red channel at a screen point (pixels, y up) after one drawn frame over black.
int RedAt(Window::Window& window, Stage& stage, glm::ivec2 at) {
    Testing::DrawUiFrame(window, stage.scene);
    return Testing::PixelAt(window, at).r;
}

// A screen-space canvas over the whole test window.
Velmora::GameObject& AddScreen(Velmora::Scene& scene) {
    Velmora::GameObject& screen = scene.CreateObject("Screen");
    screen.AddComponent<Velmora::Canvas>().referenceResolution = {float(kWidth), float(kHeight)};
    screen.AddComponent<Velmora::RectTransform>();
    return screen;
}

// A white 100 x 40 button at the screen's centre with a red 20 x 20 mark on it, standing for its label.
Velmora::Button& AddMarkedButton(Velmora::Scene& scene, Velmora::GameObject& screen) {
    Velmora::GameObject& buy = scene.CreateObject("Buy", &screen.transform());
    buy.AddComponent<Velmora::RectTransform>().sizeDelta = {100.0f, 40.0f};
    buy.AddComponent<Velmora::Image>().color = {1.0f, 1.0f, 1.0f, 1.0f};
    auto& button = buy.AddComponent<Velmora::Button>();
    Velmora::GameObject& mark = scene.CreateObject("Mark", &buy.transform());
    mark.AddComponent<Velmora::RectTransform>().sizeDelta = {20.0f, 20.0f};
    mark.AddComponent<Velmora::Image>().color = {1.0f, 0.0f, 0.0f, 1.0f};
    return button;
}

// A label fades only where what it draws meets a HUD control, not where its canvas's whole-screen
// rectangle does.
TEST(UiModelView, AWorldLabelFadesOnlyUnderAHudControl) {
    auto window = CoffeeShop::Testing::OpenTestWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no video device";
    struct Case {
        glm::ivec2 at;
        bool faint;
    };
    for (const Case c : {Case{{160, 90}, false}, Case{{40, 160}, true}}) {
        Stage stage(c.at);
        const int red = RedAt(*window, stage, {c.at.x, kHeight - c.at.y}); // read by rows from the top
        if (c.faint)
            EXPECT_LT(red, 160) << "a label under the button at " << c.at.x << "," << c.at.y;
        else
            EXPECT_GT(red, 240) << "a label clear of the HUD at " << c.at.x << "," << c.at.y;
    }
}

// A label near the screen's edge slides in whole, a margin from it; one whose spot is off the screen is not
// drawn at all. The plate is 60 x 20 pixels about its spot.
TEST(UiModelView, AWorldLabelStaysWholeOnTheScreen) {
    auto window = CoffeeShop::Testing::OpenTestWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no video device";
    struct Case {
        glm::ivec2 at;         // the label's spot (pixels, y up)
        glm::ivec2 lit, clear; // a pixel the plate covers, one it does not (x, row from the top)
    };
    for (const Case c : {
             Case{{305, 90}, {253, 90}, {313, 90}},  // slid left: 252 to 312
             Case{{15, 90}, {66, 90}, {6, 90}},      // slid right: 8 to 68
             Case{{160, 5}, {160, 161}, {160, 175}}, // slid up: 8 to 28 over the bottom (rows 152 to 172)
             Case{{330, 90}, {0, 0}, {305, 90}},     // its spot off the screen
         }) {
        Stage stage(c.at);
        if (c.lit != glm::ivec2(0)) {
            EXPECT_GT(RedAt(*window, stage, c.lit), 240) << c.at.x << "," << c.at.y;
        }
        EXPECT_LT(RedAt(*window, stage, c.clear), 20) << c.at.x << "," << c.at.y;
    }
}

// A loading screen's opaque backdrop becomes a clear of the frame: the same colour to the corners, with what
// stands on it drawn over it. A backdrop that lets the frame show through still blends over it.
TEST(UiModelView, AScreenBackdropFillsTheFrameUnderWhatStandsOnIt) {
    auto window = CoffeeShop::Testing::OpenTestWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no video device";
    for (const float alpha : {1.0f, 0.5f}) {
        Velmora::Scene scene;
        Velmora::GameObject& screen = AddScreen(scene);
        Velmora::GameObject& backdrop = scene.CreateObject("Backdrop", &screen.transform());
        auto& fill = backdrop.AddComponent<Velmora::RectTransform>();
        fill.anchorMin = {0.0f, 0.0f};
        fill.anchorMax = {1.0f, 1.0f};
        backdrop.AddComponent<Velmora::Image>().color = {0.6f, 0.2f, 0.0f, alpha};
        Velmora::GameObject& cup = scene.CreateObject("Cup", &screen.transform());
        cup.AddComponent<Velmora::RectTransform>().sizeDelta = {40.0f, 40.0f};
        cup.AddComponent<Velmora::Image>().color = {0.0f, 1.0f, 0.0f, 1.0f};
        scene.StepFrames(1);

        window->PollEvents(nullptr);
        window->Clear({0.0f, 0.0f, 0.0f, 1.0f});
        window->BeginUi();
        Ui::DrawUiModel(scene, float(kWidth), float(kHeight));
        window->EndUi();
        const auto pixels = window->ReadPixels();
        const std::size_t centre =
            (std::size_t(kHeight / 2) * std::size_t(kWidth) + std::size_t(kWidth / 2)) * 4;
        for (const std::size_t at : {std::size_t{0}, pixels.size() - 4}) // two corners
            EXPECT_NEAR(pixels[at], 153.0 * alpha, 1.0) << "alpha " << alpha;
        EXPECT_EQ(pixels[centre + 1], 255) << "the cup over the backdrop, alpha " << alpha;
    }
}

// A round bar's fill grows from its round end: just begun it is a disc as tall as the bar, not a sliver or a
// square; half full it reaches the middle; a plain bar is as wide as its fill.
TEST(UiModelView, ARoundBarGrowsFromItsRoundEnd) {
    auto window = CoffeeShop::Testing::OpenTestWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no video device";
    struct Case {
        const char* sprite;
        float fill;
        int x;      // a pixel on the bar's middle line (the bar runs from x 60 to 260)
        bool shown; // whether the fill covers it
    };
    for (const Case c :
         {Case{"round", 0.002f, 70, true}, Case{"round", 0.002f, 84, false}, Case{"round", 0.5f, 150, true},
          Case{"round", 0.5f, 175, false}, Case{"", 0.002f, 66, false}, Case{"", 0.5f, 150, true}}) {
        Velmora::Scene scene;
        Velmora::GameObject& screen = AddScreen(scene);
        Velmora::GameObject& bar = scene.CreateObject("Bar", &screen.transform());
        bar.AddComponent<Velmora::RectTransform>().sizeDelta = {200.0f, 20.0f};
        auto& image = bar.AddComponent<Velmora::Image>();
        image.color = {1.0f, 1.0f, 1.0f, 1.0f};
        image.sprite = c.sprite;
        image.type = Velmora::ImageType::Filled;
        image.fillMethod = Velmora::FillMethod::Horizontal;
        image.SetFillAmount(c.fill);
        scene.StepFrames(1);
        Testing::DrawUiFrame(*window, scene);
        const int red = Testing::PixelAt(*window, {c.x, kHeight / 2}).r;
        if (c.shown)
            EXPECT_GT(red, 240) << "'" << c.sprite << "' at " << c.fill << ", x " << c.x;
        else
            EXPECT_LT(red, 20) << "'" << c.sprite << "' at " << c.fill << ", x " << c.x;
    }
}

// A big round box (an office panel, an upgrade card) rounds its corners like a button's ends: it was drawn as
// a stadium, and the Buy button at a card's foot stood out of it.
TEST(UiModelView, ABigRoundBoxHasRoundCornersNotRoundSides) {
    auto window = CoffeeShop::Testing::OpenTestWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no video device";
    Velmora::Scene scene;
    Velmora::GameObject& screen = AddScreen(scene);
    Velmora::GameObject& card = scene.CreateObject("Card", &screen.transform());
    card.AddComponent<Velmora::RectTransform>().sizeDelta = {200.0f, 160.0f}; // from (60, 10) to (260, 170)
    auto& image = card.AddComponent<Velmora::Image>();
    image.color = {1.0f, 1.0f, 1.0f, 1.0f};
    image.sprite = "round";
    scene.StepFrames(1);
    Testing::DrawUiFrame(*window, scene);
    EXPECT_GT(Testing::PixelAt(*window, {66, 45}).r, 240) << "its side runs straight";
    EXPECT_LT(Testing::PixelAt(*window, {62, 12}).r, 20) << "its corner is round";
}

// A button that cannot be pressed (a maxed upgrade, one too dear) is drawn faint, its label too.
TEST(UiModelView, AButtonThatCannotBePressedLooksIt) {
    auto window = CoffeeShop::Testing::OpenTestWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no video device";
    for (const bool interactable : {true, false}) {
        Velmora::Scene scene;
        Velmora::GameObject& screen = AddScreen(scene);
        AddMarkedButton(scene, screen).interactable = interactable;
        scene.StepFrames(1);
        Testing::DrawUiFrame(*window, scene);
        const glm::ivec3 back = Testing::PixelAt(*window, {kWidth / 2 - 30, kHeight / 2});
        const glm::ivec3 mid = Testing::PixelAt(*window, {kWidth / 2, kHeight / 2});
        if (interactable) {
            EXPECT_GT(back.g, 240);
            EXPECT_GT(mid.r, 240);
            EXPECT_LT(mid.g, 20);
        } else {
            EXPECT_LT(back.g, 130) << "the button faint";
            EXPECT_LT(mid.g, 130) << "its label faint too";
        }
    }
}

// A held button sinks and darkens, with its label, and springs back when the finger lifts, which clicks it.
TEST(UiModelView, AHeldButtonLooksPressed) {
    auto window = CoffeeShop::Testing::OpenTestWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no video device";
    Velmora::Scene scene;
    Velmora::GameObject& screen = AddScreen(scene);
    int clicks = 0;
    AddMarkedButton(scene, screen).onClick.AddListener([&] { ++clicks; }); // x 110 to 210
    scene.StepFrames(1);
    struct Look {
        glm::ivec3 edge, back, mark;
    };
    const auto frame = [&] {
        Testing::DrawUiFrame(*window, scene);
        return Look{Testing::PixelAt(*window, {111, kHeight / 2}),
                    Testing::PixelAt(*window, {130, kHeight / 2}),
                    Testing::PixelAt(*window, {kWidth / 2, kHeight / 2})};
    };
    const Look up = frame();
    EXPECT_GT(up.edge.g, 240);
    Testing::PushFinger(*window, SDL_FINGERDOWN, 1, 160, 90);
    const Look held = frame();
    EXPECT_LT(held.edge.g, 20) << "shrunk from its edge";
    EXPECT_LT(held.back.g, 220) << "darker";
    EXPECT_GT(held.back.g, 150) << "not faint like a button that cannot be pressed";
    EXPECT_LT(held.mark.r, 220) << "its label darker too";
    EXPECT_EQ(clicks, 0) << "a press clicks on release";
    Testing::PushFinger(*window, SDL_FINGERUP, 1, 160, 90);
    frame();
    const Look released = frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(released.edge, up.edge);
    EXPECT_EQ(released.back, up.back);
}

// What the notices keep clear of: open panels (the pause menu's too) and a big title, not a small button, a
// closed panel or a shade over the whole screen.
TEST(UiModelView, PanelBoxesAreTheOpenPanelsAndTitles) {
    Velmora::Scene scene;
    scene.System<Velmora::UIScreen>().size = {float(kWidth), float(kHeight)};
    Velmora::GameObject& screen = AddScreen(scene);
    const auto add = [&](const char* name, glm::vec2 size, bool active) -> Velmora::GameObject& {
        Velmora::GameObject& go = scene.CreateObject(name, &screen.transform(), active);
        go.AddComponent<Velmora::RectTransform>().sizeDelta = size;
        return go;
    };
    add("Shade", {float(kWidth), float(kHeight)}, true).AddComponent<Velmora::Image>();
    add("Panel", {200.0f, 100.0f}, true).AddComponent<Velmora::Image>();
    add("Menu", {130.0f, 55.0f}, true).AddComponent<Velmora::Image>(); // the pause menu's share of the screen
    add("Closed", {200.0f, 100.0f}, false).AddComponent<Velmora::Image>();
    add("Button", {40.0f, 20.0f}, true).AddComponent<Velmora::Image>();
    auto& title = add("Title", {300.0f, 60.0f}, true).AddComponent<Velmora::Text>();
    title.text = "Paused";
    title.fontSize = 50.0f;
    auto& small = add("Label", {300.0f, 60.0f}, true).AddComponent<Velmora::Text>();
    small.text = "1.2K";
    small.fontSize = 20.0f;
    const std::vector<glm::vec4> boxes = Ui::PanelBoxes(scene, float(kWidth), float(kHeight));
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], glm::vec4(60, 40, 260, 140)) << "the panel, centred";
    EXPECT_EQ(boxes[1], glm::vec4(95, 62.5, 225, 117.5)) << "a smaller panel";
    EXPECT_EQ(boxes[2], glm::vec4(10, 60, 310, 120)) << "the title";
}

} // namespace
