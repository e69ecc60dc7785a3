#pragma once

#include "app/ui/UiModelView.h"
#include "app/window/GlRenderer.h"
#include "app/window/Window.h"

#include <SDL.h>
#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Velmora {
class Scene;
}

namespace CoffeeShop::Testing {

// One frame over black: an empty 3D view, then the scene's UI model, with underScreen drawn under its HUD.
inline void DrawUiFrame(Window::Window& window, Velmora::Scene& scene,
                        const std::function<void()>& underScreen = {}) {
    Window::GlRenderer renderer(window.gles());
    window.PollEvents(nullptr);
    Window::ViewSetup view{glm::mat4(1.0f), glm::mat4(1.0f)};
    view.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    renderer.Draw(view, {}, window.width(), window.height());
    window.BeginUi();
    Ui::DrawUiModel(scene, float(window.width()), float(window.height()), underScreen);
    window.EndUi();
}

// Red, green, blue at a screen point (pixels, y up) of the frame last drawn.
inline glm::ivec3 PixelAt(const Window::Window& window, glm::ivec2 at) {
    const auto pixels = window.ReadPixels();
    const std::size_t i = (std::size_t(at.y) * std::size_t(window.width()) + std::size_t(at.x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

// A finger event at a window point, as SDL reports touch: in parts of the window's size.
inline void PushFinger(const Window::Window& window, Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / float(window.width());
    e.tfinger.y = y / float(window.height());
    SDL_PushEvent(&e);
}

} // namespace CoffeeShop::Testing
