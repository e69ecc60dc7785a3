#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerQueue.h"
#include "game/money/Money.h"
#include "game/money/MoneyZone.h"
#include "game/progression/EntityUnlocker.h"
#include "game/shop/Shop.h"
#include "kit/ShopScene.h"
#include "support/SceneFixture.h"

#include <vector>

namespace {

// Thirty simulated minutes of guests coming and going while the player tours the shop, in coarse frames
// so the sanitizer build stays quick. Memory errors and leaks are the sanitizer's to find; the test checks
// that the scene does not grow and that no money appears or vanishes.
TEST(CustomerSoak, ThirtyMinutesOfGuestsKeepTheSceneBoundedAndTheMoneyConserved) {
    Velmora::Testing::TempDir dir;
    Velmora::PlatformOptions platformOptions;
    platformOptions.dataPath = dir.path();
    platformOptions.persistent = false;
    Velmora::Platform platform(std::move(platformOptions));
    Velmora::Scene scene(&platform, "Soak", 7);

    ShopScene::Options options;
    options.tables = 4;
    options.openTables = 2;
    options.seatsPerTable = 4;
    options.lineSpots = 8;
    options.unlockPrice = 150;
    options.minSitTime = 5.0f;
    options.maxSitTime = 12.0f;
    scene.time.fixedDeltaTime = 0.1f; // coarse physics: triggers still see every guest in passing
    ShopScene::Fixture shop = ShopScene::Build(scene, options);
    scene.Frame(0.05f);
    shop.managers.gameplay->StartGame();

    int departures = 0;
    Velmora::ScopedConnection leaving = shop.shop->onCustomerLeft.Connect([&](Customer&) { ++departures; });
    std::vector<glm::vec3> tour{shop.machinePosition + glm::vec3(0, 1, 0)};
    for (int t = 0; t < options.tables; ++t) {
        tour.push_back(shop.CounterOf(t));
        tour.push_back(shop.PileOf(t));
        tour.push_back(shop.SpotOf(t));
        tour.push_back(shop.machinePosition + glm::vec3(0, 1, 0));
    }

    constexpr float dt = 0.2f;
    constexpr int framesPerStop = 15; // three seconds at each stop
    const int frames = static_cast<int>(30.0f * 60.0f / dt);
    std::size_t peakObjects = 0;
    std::size_t objectsAtTenMinutes = 0;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % framesPerStop == 0) shop.PutPlayerAt(tour[(frame / framesPerStop) % tour.size()]);
        scene.Frame(dt);
        peakObjects = std::max(peakObjects, scene.allObjects().size());
        if (frame == frames / 3) objectsAtTenMinutes = scene.allObjects().size();
    }

    EXPECT_GT(departures, 300) << "many guests came and went";
    EXPECT_TRUE(shop.spots[2]->IsPaid() && shop.spots[3]->IsPaid())
        << "the earnings opened the locked tables";
    EXPECT_EQ(shop.BillsAdded(), shop.BillsCollected() + shop.BillsOnPiles());
    EXPECT_EQ(shop.player.currency->GetCurrency(), shop.MoneyCollected() - 2 * options.unlockPrice);
    const std::size_t guests = scene.FindObjectsOfType<Customer>().size();
    EXPECT_LE(guests,
              static_cast<std::size_t>(options.tables * options.seatsPerTable + options.lineSpots + 20));
    EXPECT_LE(scene.allObjects().size(), objectsAtTenMinutes + 200) << "the scene does not keep growing";
    EXPECT_LT(peakObjects, 2000u);
}

} // namespace
