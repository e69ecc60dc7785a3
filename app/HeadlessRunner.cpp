#include "app/HeadlessRunner.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace CoffeeShop {

int RunHeadless(const HeadlessOptions& options) {
    Velmora::PlatformOptions platformOptions;
    platformOptions.dataPath = options.dataDir;
    Velmora::Platform platform(std::move(platformOptions));
    platform.scenes().SetSeed(options.seed);
    platform.scenes().AddScene("Game", [](Velmora::Scene&) {});
    platform.scenes().LoadScene(0);

    constexpr float dt = 1.0f / 60.0f;
    const auto frames = static_cast<long long>(options.minutes * 60.0 * 60.0);
    const auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < frames; ++i)
        platform.scenes().Frame(dt);
    platform.ReportPause(true);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    nlohmann::ordered_json summary;
    summary["frames"] = frames;
    summary["simulatedSeconds"] = static_cast<double>(frames) * dt;
    summary["wallSeconds"] = wall;
    std::printf("%s\n", summary.dump().c_str());
    return 0;
}

} // namespace CoffeeShop
