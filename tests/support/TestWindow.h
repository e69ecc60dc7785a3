#pragma once

#include "app/window/Window.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

namespace CoffeeShop::Testing {

// A hidden window for a test, or null where no GL context can be made: the caller then skips. With no display
// at all it renders offscreen through EGL.
inline std::unique_ptr<Window::Window> OpenTestWindow(int width = 320, int height = 180) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Mesa's shader cache, out of the user's folder (~/.cache).
    const auto cache = std::filesystem::temp_directory_path() / "coffee-test-mesa-cache";
    setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
    try {
        return std::make_unique<Window::Window>(Window::WindowOptions{"test", width, height, true});
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace CoffeeShop::Testing
