#include "app/window/Window.h"

#include "app/window/GlRenderer.h"
#include "app/window/Screenshot.h"

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>

using namespace CoffeeShop::Window;

namespace {

std::unique_ptr<Window> OpenOrSkip() {
    // No display at all: render offscreen through EGL.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
        return std::make_unique<Window>(WindowOptions{"test", 320, 180, true});
    } catch (const std::exception& e) {
        return nullptr;
    }
}

TEST(WindowTest, DrawsLitPrimitivesIntoTheFrame) {
    auto window = OpenOrSkip();
    if (!window) GTEST_SKIP() << "no video device";
    GlRenderer renderer(window->gles());
    ViewSetup view;
    view.view = glm::lookAt(glm::vec3(3, 3, 3), glm::vec3(0), glm::vec3(0, 1, 0));
    view.projection = glm::perspective(glm::radians(50.0f), 320.0f / 180.0f, 0.1f, 100.0f);
    std::vector<DrawItem> items;
    for (int i = 0; i < static_cast<int>(Primitive::Count); ++i)
        items.push_back({static_cast<Primitive>(i), glm::translate(glm::mat4(1.0f), glm::vec3(i - 3, 0, 0)),
                         glm::vec4(0.8f, 0.3f, 0.2f, 1.0f)});
    window->PollEvents(nullptr);
    renderer.Draw(view, items, window->width(), window->height());
    const auto pixels = window->ReadPixels();
    EXPECT_TRUE(HasContent(pixels));
    if (const char* out = std::getenv("VELMORA_TEST_PNG"))
        WritePng(out, pixels, window->width(), window->height());
    // The centre shows a shape, not the sky.
    const std::size_t centre =
        (static_cast<std::size_t>(window->height() / 2) * window->width() + window->width() / 2) * 4;
    EXPECT_GT(pixels[centre], pixels[centre + 2]);
}

} // namespace
