#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Utilities/DataReader.h"
#include "game/autopilot/Autopilot.h"
#include "game/products/ProductCollector.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/StaffManager.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/ShopData.h"
#include "game/staff/WorkerAI.h"
#include "game/stats/ShopStats.h"
#include "kit/RealShop.h"
#include "support/SceneFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = COFFEE_ASSETS_DIR;

// A copy of the shop's data with staff.json edited.
fs::path EditedStaff(const fs::path& root, const std::function<void(json&)>& edit) {
    fs::create_directories(root / "shop");
    for (const char* name : {"layout.json", "tuning.json"})
        fs::copy_file(kAssets / "shop" / name, root / "shop" / name);
    std::ifstream in(kAssets / "shop" / "staff.json");
    json staff = json::parse(in);
    edit(staff);
    std::ofstream(root / "shop" / "staff.json") << staff.dump(2);
    return root / "shop";
}

// Mend: a shop with no spawn points, or tracks whose values are not finite or do not match their prices, is
// rejected when its data is read, naming staff.json and the place.
TEST(StaffSceneData, UnusableStaffDataIsRejectedWhenLoaded) {
    const struct {
        const char* name;
        std::function<void(json&)> edit;
        const char* path;
        const char* expected;
    } cases[] = {
        {"no spawn points", [](json& j) { j["staff"]["spawnPoints"] = json::array(); }, "/staff/spawnPoints",
         "at least one spawn point"},
        {"a value short", [](json& j) { j["hr"]["speed"]["values"].erase(0); }, "/hr", "expected 4 values"},
        {"a value beyond float range", [](json& j) { j["upgrades"]["speed"]["values"][1] = 1e39; },
         "/upgrades/speed/values/1", "expected a number from 0.5 to 50, got 1e+39"},
        {"a price with a fraction", [](json& j) { j["hr"]["count"]["prices"][0] = 12.5; },
         "/hr/count/prices/0", "expected a whole number from 0 to 2000000000, got 12.5"},
        // Buying rounds a staff count down and restoring did not: a fraction is refused here.
        {"a fractional staff count", [](json& j) { j["hr"]["count"]["values"][1] = 2.5; },
         "/hr/count/values/1", "expected a whole number from 0 to 300, got 2.5"},
        {"a count beyond the cap", [](json& j) { j["hr"]["count"]["values"][4] = 5000; },
         "/hr/count/values/4", "from 0 to 300"},
        {"an unknown spot", [](json& j) { j["hr"]["count"]["requires"]["1"] = "nowhere"; },
         "/hr/count/requires/1", "unlock spot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Velmora::Testing::TempDir dir;
        const fs::path shop = EditedStaff(dir.path(), c.edit);
        try {
            LoadShopData(shop);
            ADD_FAILURE() << "accepted";
        } catch (const Velmora::Utilities::DataError& e) {
            EXPECT_TRUE(e.file().ends_with("staff.json")) << e.file();
            EXPECT_EQ(e.pointer(), c.path) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    Velmora::Testing::TempDir dir;
    EXPECT_TRUE(LoadShopData(EditedStaff(dir.path(), [](json&) {})).staff.present);
}

// The real shop, played by the autopilot for half an hour: it hires, buys upgrades, and earns faster at the
// end than at the start.
TEST(StaffScene, AHalfHourAutopilotRunHiresUpgradesAndEarnsFasterAtTheEnd) {
    Velmora::Testing::TempDir dir;
    auto shop = OpenRealShop(dir.path(), {.seed = 3});
    Velmora::Platform& platform = *shop;
    Autopilot autopilot;
    const auto earnedAfter = [&](float minutes) {
        Velmora::Scene& scene = *platform.scenes().activeScene();
        while (scene.time.time < minutes * 60.0f) {
            autopilot.Step(scene);
            platform.scenes().Frame(1.0f / 60.0f);
        }
        return scene.System<ShopStats>().summary().moneyEarned;
    };
    const std::int64_t at10 = earnedAfter(10.0f);
    const std::int64_t at20 = earnedAfter(20.0f);
    const std::int64_t at30 = earnedAfter(30.0f);
    const ShopStats::Summary s = platform.scenes().activeScene()->System<ShopStats>().summary();
    EXPECT_GE(s.staff, 2) << "hired";
    EXPECT_GE(s.upgrades, 6) << "bought upgrades";
    EXPECT_GT(at30 - at20, at10) << "first ten minutes " << at10 << ", last ten " << (at30 - at20);
    EXPECT_EQ(s.balance, s.startBalance + s.moneyEarned - s.moneySpent);
    const auto* staff = platform.scenes().activeScene()->FindObjectOfType<StaffManager>();
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(static_cast<int>(staff->workers.size()), s.staff);
}

// Mend: the staff stood on the default layer, which the shop's zones ignore, so hired staff waited at a
// machine for cups that never came.
TEST(StaffScene, HiredStaffTakeCupsFromAMachine) {
    Velmora::Testing::TempDir dir;
    auto shop = OpenRealShop(dir.path(), {.seed = 5});
    Velmora::Platform& platform = *shop;
    Velmora::Scene& scene = *platform.scenes().activeScene();
    platform.scenes().Frame(1.0f / 60.0f);
    auto* staff = scene.FindObjectOfType<StaffManager>();
    ASSERT_NE(staff, nullptr);
    staff->SetCount(2.0f);
    scene.FindObjectOfType<Velmora::Managers::GameplayManager>()->StartGame();
    int carried = 0;
    for (int frame = 0; frame < 60 * 60 && carried == 0; ++frame) {
        platform.scenes().Frame(1.0f / 60.0f);
        for (const auto& worker : staff->workers)
            if (worker) carried = std::max(carried, worker->GetProductCollector()->GetCollectedCount());
    }
    EXPECT_GT(carried, 0);
}

} // namespace
