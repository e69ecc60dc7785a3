#include "app/HeadlessRunner.h"

#include "app/RunSummary.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/Utilities/DataReader.h"
#include "game/autopilot/Autopilot.h"
#include "game/away/WelcomeBack.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/stats/ShopStats.h"

#include <chrono>
#include <cstdio>
#include <fstream>

namespace CoffeeShop {
namespace {

constexpr float dt = 1.0f / 60.0f;

// The player comes back awayMinutes after the run was saved: the shop starts again from that save and the
// autopilot presses Collect on the offer, if the time away earned one. Returns what was paid in.
std::int64_t ComeBack(Velmora::Platform& platform, Velmora::ManualClock& clock,
                      const HeadlessOptions& options) {
    clock.Advance(options.awayMinutes * 60.0);
    platform.scenes().LoadScene(0);
    Autopilot autopilot;
    std::int64_t collected = 0;
    for (int i = 0; i < 300 && collected == 0; ++i) { // a few seconds are plenty for one press
        Velmora::Scene& scene = *platform.scenes().activeScene();
        autopilot.Step(scene);
        platform.scenes().Frame(dt);
        clock.Advance(dt);
        if (const auto* offer = platform.scenes().activeScene()->FindObjectOfType<WelcomeBack>())
            collected = offer->collected();
    }
    platform.ReportPause(true);
    return collected;
}

} // namespace

int RunHeadless(const HeadlessOptions& options) {
    Velmora::PlatformOptions platformOptions;
    platformOptions.dataPath = options.dataDir;
    // Simulated time, so the run stays deterministic, on today's calendar, so the save it writes has a sane
    // time.
    auto ownClock = std::make_unique<Velmora::ManualClock>(Velmora::SystemClock::StartOfThisMinute());
    Velmora::ManualClock& clock = *ownClock;
    platformOptions.clock = std::move(ownClock);
    Velmora::Platform platform(std::move(platformOptions));
    platform.scenes().SetSeed(options.seed);
    try {
        RegisterCoffeeShopScenes(platform, options.assetsDir, options.overrides);
    } catch (const Velmora::Utilities::DataError& e) {
        std::fprintf(stderr, "coffee-shop: bad shop data: %s\n", e.what());
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    platform.scenes().LoadScene(0);
    Velmora::Scene* scene = platform.scenes().activeScene();
    if (!scene) return 1;
    scene->System<ShopStats>().recordTimeline = !options.timeline.empty();

    const auto frames = static_cast<long long>(options.minutes * 60.0 * 60.0 + 0.5);
    Autopilot autopilot;
    for (long long i = 0; i < frames; ++i) {
        if (options.autopilot) autopilot.Step(*platform.scenes().activeScene());
        platform.scenes().Frame(dt);
        clock.Advance(dt);
    }
    scene = platform.scenes().activeScene();
    const ShopStats::Summary stats = scene->System<ShopStats>().summary();
    const std::vector<ShopStats::Row> timeline = scene->System<ShopStats>().timeline();
    platform.ReportPause(true);
    const std::int64_t offlineEarned = options.awayMinutes > 0.0 ? ComeBack(platform, clock, options) : 0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!options.timeline.empty() && !WriteTimeline(options.timeline, timeline)) {
        std::fprintf(stderr, "coffee-shop: cannot write %s\n", options.timeline.c_str());
        return 1;
    }
    std::printf("%s\n",
                SummaryJson(stats, frames, static_cast<double>(frames) * dt, wall, offlineEarned).c_str());
    return 0;
}

} // namespace CoffeeShop
