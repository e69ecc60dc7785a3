/*
 * Measures a large coffee shop in two ways: the cost of one frame under full load, and the money
 * taken over simulated time. Both benchmarks start from a fresh World, let ShopScene build the
 * shop into its scene from BigShop's options, run one frame and then call StartGame. From there
 * simulated time advances by the step passed to Frame, not by the clock.
 */
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerQueue.h"
#include "game/money/MoneyZone.h"
#include "kit/ShopScene.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

// A platform without files and a scene on it.
struct World {
    World(std::uint64_t seed) {
        Velmora::PlatformOptions options;
        options.dataPath = std::filesystem::temp_directory_path() / "coffee-shop-customers-bench";
        options.persistent = false;
        platform = std::make_unique<Velmora::Platform>(std::move(options));
        scene = std::make_unique<Velmora::Scene>(platform.get(), "Bench", seed);
    }
    // Declared before the scene and so destroyed after it: the scene is built with a raw pointer
    // to this platform.
    std::unique_ptr<Velmora::Platform> platform;
    std::unique_ptr<Velmora::Scene> scene;
};

ShopScene::Options BigShop(float sitTime) {
    ShopScene::Options o;
    o.tables = 20;
    o.openTables = 20;
    o.seatsPerTable = 10;
    o.lineSpots = 100;
    o.minSitTime = sitTime;
    o.maxSitTime = sitTime;
    return o;
}

// One frame (1/60 s) of a shop with 20 open tables of 10 seats, all taken, and a line of 100: 300 guests.
void BM_FrameWith300Customers(benchmark::State& state) {
    World world(42);
    ShopScene::Fixture shop = ShopScene::Build(*world.scene, BigShop(1.0e6f));
    world.scene->Frame(1.0f / 30.0f);
    shop.managers.gameplay->StartGame();
    // Warm-up before the timed loop: it stops once 200 guests sit and 100 queue, or after 12,000
    // frames, which is 400 simulated seconds. With a sit time of a million seconds, no seated
    // guest is due to leave during the measurement.
    for (int i = 0; i < 30 * 400 && (shop.SeatedCustomers() < 200 || shop.queue->customerQueue.size() < 100);
         ++i)
        world.scene->Frame(1.0f / 30.0f);
    const auto guests = world.scene->FindObjectsOfType<Customer>().size();
    for (auto _ : state)
        world.scene->Frame(1.0f / 60.0f);
    state.counters["customers"] = static_cast<double>(guests);
    state.counters["seated"] = shop.SeatedCustomers();
    state.counters["objects"] = static_cast<double>(world.scene->allObjects().size());
}
BENCHMARK(BM_FrameWith300Customers)->Unit(benchmark::kMillisecond);

// Money collected into the balance per second of simulated time: the same shop with guests sitting 10 to
// 30 s, the player touring machine, counters and piles (three seconds a stop), seed 42, ten minutes.
void BM_MoneyPerSimulatedSecond(benchmark::State& state) {
    for (auto _ : state) {
        World world(42);
        ShopScene::Options options = BigShop(10.0f);
        options.maxSitTime = 30.0f;
        ShopScene::Fixture shop = ShopScene::Build(*world.scene, options);
        world.scene->Frame(1.0f / 30.0f);
        shop.managers.gameplay->StartGame();
        std::vector<glm::vec3> tour;
        for (int t = 0; t < options.tables; ++t) {
            tour.push_back(shop.machinePosition + glm::vec3(0, 1, 0));
            tour.push_back(shop.CounterOf(t));
            tour.push_back(shop.PileOf(t));
        }
        constexpr float dt = 1.0f / 30.0f;
        constexpr float seconds = 600.0f;
        const int frames = static_cast<int>(seconds / dt);
        for (int frame = 0; frame < frames; ++frame) {
            // Every 90 frames of 1/30 s the player jumps to the next stop. With 20 tables the tour
            // has 60 stops, so a lap takes 180 s and the ten minutes hold a little over three
            // laps.
            if (frame % 90 == 0) shop.PutPlayerAt(tour[(frame / 90) % tour.size()]);
            world.scene->Frame(dt);
        }
        state.counters["money_per_s"] = static_cast<double>(shop.MoneyCollected()) / seconds;
        state.counters["balance"] = shop.player.currency->GetCurrency();
        state.counters["bills_added"] = static_cast<double>(shop.BillsAdded());
    }
}
BENCHMARK(BM_MoneyPerSimulatedSecond)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
