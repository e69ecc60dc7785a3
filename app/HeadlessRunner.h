#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace CoffeeShop {

struct HeadlessOptions {
    double minutes = 10.0;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir; // empty: the default data folder
    bool autopilot = false;
};

// Runs the game scene with a fixed 1/60 s step as fast as the machine allows and prints one JSON summary
// line on stdout. Returns the process exit code.
int RunHeadless(const HeadlessOptions& options);

} // namespace CoffeeShop
