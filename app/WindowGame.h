#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Velmora {
class Platform;
class Scene;
} // namespace Velmora

namespace CoffeeShop {

struct WindowGameOptions {
    int width = 1280;
    int height = 720;
    // Screenshot mode: play this many simulated seconds at a fixed 1/60 s step, write the PNG and return.
    std::optional<std::filesystem::path> screenshot;
    float screenshotSeconds = 3.0f;
    // Called once per simulated frame before the scene steps (the autopilot drives input here).
    std::function<void(Velmora::Scene&)> beforeFrame;
    // Called after each simulated step with its length (a screenshot run paces its sound by it).
    std::function<void(float dt)> afterStep;
    // Screen shake in world units for this frame (haptics in the window); none when unset.
    std::function<float(float dt)> shake;
    // Draws the HUD and panels with ImGui after the 3D view.
    std::function<void(Velmora::Scene&)> drawUi;
    // Called once the first frame is on screen (the window's start waits for nothing else).
    std::function<void()> afterFirstFrame;
    // Whether the scene of this name keeps running while the window is in the background (unfocused, hidden
    // or minimised), as a loading screen does so the load finishes; every other scene holds still there.
    std::function<bool(const std::string& sceneName)> runsInBackground;
    // Return once the first frame is on screen, printing where start-up time went (--startup-report).
    bool quitAfterFirstFrame = false;
};

// The desktop front end: SDL2 window, GL view of the active scene, ImGui panels, mouse/touch/keys into the
// engine's input system, synthesised sounds, pause reports on minimise/focus loss/quit.
// Returns the process exit code.
int RunWindowGame(Velmora::Platform& platform, const WindowGameOptions& options);

} // namespace CoffeeShop
