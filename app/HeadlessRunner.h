#pragma once

#include "framework/Utilities/DataReader.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace CoffeeShop {

struct HeadlessOptions {
    double minutes = 10.0;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir; // empty: the default data folder
    std::filesystem::path assetsDir;
    std::filesystem::path timeline; // empty: none; else one CSV row per simulated second
    bool autopilot = false;
    Velmora::Utilities::DataOverrides overrides; // --set: tuning for this run only
    double awayMinutes = 0.0; // > 0: after the play, save, come back this much later and collect
};

// Runs the coffee shop with a fixed 1/60 s step as fast as the machine allows, reports a pause at the end
// (so the run's progress is saved, as quitting the window does) and prints one JSON summary line on stdout.
// Returns the process exit code: 2 when the shop's data is bad (reported on stderr).
int RunHeadless(const HeadlessOptions& options);

} // namespace CoffeeShop
