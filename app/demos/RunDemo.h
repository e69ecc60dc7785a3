#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace CoffeeShop::Demos {

struct DemoOptions {
    std::string name; // "dialogues", "runner" or "action"
    bool headless = false;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir; // the run's own folder, never the player's
    // Screenshot mode: the script plays this many simulated seconds in the window, then the PNG is written.
    std::optional<std::filesystem::path> screenshot;
    float screenshotSeconds = 3.0f;
};

// Plays one kit's demo scene: in a window, or headless for its scripted time, ending with one JSON summary
// line on stdout. Preferences stay in memory, so a demo never touches the game's saved data. Returns the
// process exit code (2 for an unknown demo).
int RunDemo(const DemoOptions& options);

} // namespace CoffeeShop::Demos
