/*
 * Sets up a complete shop for the benchmarks and advances it in fixed steps of 1/60 s, the
 * autopilot acting before each scene frame. Play is a loop over Frame, so simulated time depends
 * on the frame count and not on the clock.
 */
#pragma once

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/autopilot/Autopilot.h"
#include "game/scene/CoffeeShopScenes.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

// The standard shop on a throw-away data folder, played by the autopilot.
struct BenchShop {
    std::filesystem::path dir;
    std::unique_ptr<Velmora::Platform> platform;
    Autopilot autopilot;

    BenchShop() {
        // The process id keeps parallel runs apart, but two BenchShops alive in one process would
        // share this folder.
        dir = std::filesystem::temp_directory_path() / ("coffee-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Velmora::PlatformOptions options;
        options.dataPath = dir;
        platform = std::make_unique<Velmora::Platform>(std::move(options));
        RegisterCoffeeShopScenes(*platform, COFFEE_ASSETS_DIR);
        platform->scenes().LoadScene(0);
    }
    ~BenchShop() {
        // Members outlive the destructor's body, so without this reset the platform would still
        // exist while its folder is deleted.
        platform.reset();
        std::filesystem::remove_all(dir);
    }
    Velmora::Scene& scene() { return *platform->scenes().activeScene(); }
    void Frame() {
        autopilot.Step(scene());
        platform->scenes().Frame(1.0f / 60.0f);
    }
    void Play(double seconds) {
        // A partial frame is dropped: 0.99 s gives 59 frames.
        for (long long i = 0, n = static_cast<long long>(seconds * 60.0); i < n; ++i)
            Frame();
    }
};

// Resident set size of this process, in MiB (0 when /proc is unavailable).
inline double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0.0;
}
