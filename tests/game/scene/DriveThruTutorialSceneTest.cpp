#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/scene/Autopilot.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/DataReader.h"
#include "game/scene/ShopStats.h"
#include "game/stations/DriveThru.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPart.h"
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

// The real shop from `assets`, played by the autopilot frame by frame.
struct ShopRun {
    explicit ShopRun(const fs::path& dataDir, const fs::path& assets = kAssets) {
        Velmora::PlatformOptions options;
        options.dataPath = dataDir;
        platform = std::make_unique<Velmora::Platform>(std::move(options));
        platform->scenes().SetSeed(1);
        RegisterCoffeeShopScenes(*platform, assets);
        platform->scenes().LoadScene(kCoffeeShopSceneName);
    }
    Velmora::Scene& scene() { return *platform->scenes().activeScene(); }
    void Frame() {
        autopilot.Step(scene());
        platform->scenes().Frame(1.0f / 60.0f);
    }
    std::unique_ptr<Velmora::Platform> platform;
    Autopilot autopilot;
};

// A new player (no save) is led marker by marker through the first serve-and-earn loop and the first
// unlock; the drive-thru that unlock reveals then sells packs.
TEST(DriveThruTutorialScene, ANewPlayerSeesEachMarkerInTurnThenTheDriveThruSells) {
    Velmora::Testing::TempDir dir;
    ShopRun run(dir.path());
    run.Frame();
    auto* manager = run.scene().FindObjectOfType<TutorialManager>(true);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->PartCount(), 4);

    std::vector<int> shown; // each marker as it appears
    for (int frame = 0; frame < 60 * 60 * 4 && !manager->IsComplete(); ++frame) {
        int active = -1, count = 0;
        for (int i = 0; i < manager->PartCount(); ++i)
            if (manager->tutorials[static_cast<std::size_t>(i)]->gameObject().activeSelf())
                active = i, ++count;
        ASSERT_LE(count, 1) << "one marker at a time";
        if (active >= 0 && (shown.empty() || shown.back() != active)) shown.push_back(active);
        run.Frame();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(manager->IsComplete());

    for (int frame = 0; frame < 60 * 60 * 3 && run.scene().System<ShopStats>().summary().packsSold < 2;
         ++frame)
        run.Frame();
    const ShopStats::Summary s = run.scene().System<ShopStats>().summary();
    EXPECT_GE(s.packsSold, 2) << "the autopilot uses the drive-thru once it is open";
    EXPECT_EQ(s.tutorialStep, 4);
    EXPECT_GE(run.scene().FindObjectOfType<DriveThru>()->carsArrived, 2);
}

TEST(DriveThruTutorialScene, BadDriveThruDataStopsTheStart) {
    struct Case {
        std::function<void(json&)> edit;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {[](json& j) { j["driveThru"]["cars"] = json::array(); }, "$.driveThru.cars", "no car templates"},
        {[](json& j) { j["driveThru"]["packSlots"] = 0; }, "$.driveThru.packSlots", "has no slots"},
        {[](json& j) { j["unlockSpots"][4]["guards"] = "office"; }, "$.unlockSpots[4].guards", "driveThru"},
        {[](json& j) { j["tutorial"]["id"] = "money-drive-thru"; }, "$.tutorial.id", "not used elsewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Velmora::Testing::TempDir dir;
        fs::create_directories(dir.path() / "shop");
        for (const char* name : {"layout.json", "tuning.json", "staff.json"}) {
            if (!fs::exists(kAssets / "shop" / name)) continue;
            json j = json::parse(std::ifstream(kAssets / "shop" / name));
            if (std::string(name) == "layout.json") c.edit(j);
            std::ofstream(dir.path() / "shop" / name) << j.dump(2);
        }
        try {
            LoadShopData(dir.path() / "shop");
            ADD_FAILURE() << "accepted";
        } catch (const SceneDataError& e) {
            EXPECT_EQ(e.path(), c.path) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

} // namespace
