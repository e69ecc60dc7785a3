#pragma once

#include <cstdint>
#include <string>

namespace CoffeeShop::Demos {

struct DemoOptions {
    std::string name; // "dialogues", "runner" or "action"
    bool headless = false;
    std::uint64_t seed = 1;
};

// Plays one kit's demo scene: in a window, or headless for its scripted time, ending with one JSON summary
// line on stdout. Preferences stay in memory, so a demo never touches the game's saved data. Returns the
// process exit code (2 for an unknown demo).
int RunDemo(const DemoOptions& options);

} // namespace CoffeeShop::Demos
