#include "app/HeadlessRunner.h"

#include "app/RunSummary.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/scene/Autopilot.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/DataReader.h"
#include "game/scene/ShopStats.h"

#include <chrono>
#include <cstdio>
#include <fstream>

namespace CoffeeShop {

int RunHeadless(const HeadlessOptions& options) {
    Velmora::PlatformOptions platformOptions;
    platformOptions.dataPath = options.dataDir;
    Velmora::Platform platform(std::move(platformOptions));
    platform.scenes().SetSeed(options.seed);
    try {
        RegisterCoffeeShopScenes(platform, options.assetsDir);
    } catch (const SceneDataError& e) {
        std::fprintf(stderr, "coffee-shop: bad shop data: %s\n", e.what());
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    platform.scenes().LoadScene(0);
    Velmora::Scene* scene = platform.scenes().activeScene();
    if (!scene) return 1;
    scene->System<ShopStats>().recordTimeline = !options.timeline.empty();

    constexpr float dt = 1.0f / 60.0f;
    const auto frames = static_cast<long long>(options.minutes * 60.0 * 60.0 + 0.5);
    Autopilot autopilot;
    for (long long i = 0; i < frames; ++i) {
        if (options.autopilot) autopilot.Step(*platform.scenes().activeScene());
        platform.scenes().Frame(dt);
    }
    scene = platform.scenes().activeScene();
    const ShopStats::Summary stats = scene->System<ShopStats>().summary();
    platform.ReportPause(true);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!options.timeline.empty() &&
        !WriteTimeline(options.timeline, scene->System<ShopStats>().timeline())) {
        std::fprintf(stderr, "coffee-shop: cannot write %s\n", options.timeline.c_str());
        return 1;
    }
    std::printf("%s\n", SummaryJson(stats, frames, static_cast<double>(frames) * dt, wall).c_str());
    return 0;
}

} // namespace CoffeeShop
