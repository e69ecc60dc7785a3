/*
 * Opens the real shop from saves that place the player on awkward spots and checks that the
 * autopilot still starts the game and earns money. Each case has two runs in one folder. The first
 * produces a real save, in which the player's pose is then rewritten; the second loads it and is
 * played by the autopilot. The results are read from ShopStats at the end.
 */
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "game/autopilot/Autopilot.h"
#include "game/customers/Table.h"
#include "game/money/MoneyZone.h"
#include "game/player/PlayerMovement.h"
#include "game/progression/EntityUnlocker.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/shop/Shop.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/stats/ShopStats.h"
#include "kit/RealShop.h"
#include "support/SceneFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

namespace S = Velmora::Serialization;

// The fixed seed gives both runs of a case the same random start.
std::unique_ptr<Velmora::Platform> OpenShop(const std::filesystem::path& dataDir) {
    return OpenRealShop(dataDir, {.seed = 3});
}

// The autopilot once stood still forever when the save put the player where its first task wanted them: it
// never touched the joystick, so the shop never opened. From each saved spot it must open the shop and earn.
TEST(AutopilotRestore, FromEverySavedSpotTheShopOpensAndEarns) {
    using Where = std::function<glm::vec3(Velmora::Scene&)>;
    const auto fetchSpot = [](Velmora::Scene& scene, std::size_t i) {
        const auto& m = *scene.FindObjectsOfType<CoffeeDispenserMachine>(true).at(i);
        // The offset of 1.4 is along the machine's own z axis, so it is turned by the machine's
        // rotation before it is added.
        return m.transform().position() + m.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.4f);
    };
    // Spots are stored as functions because their positions are known only once a scene is loaded.
    // The searches pass true to take in inactive objects too, as many are still locked in a new
    // shop.
    const struct {
        const char* name;
        Where where;
    } spots[] = {
        {"on the first machine's fetch spot", [&](Velmora::Scene& s) { return fetchSpot(s, 0); }},
        {"0.25 off the second machine's fetch spot",
         [&](Velmora::Scene& s) { return fetchSpot(s, 1) + glm::vec3(0.25f, 0.0f, 0.0f); }},
        {"on the first table's money pile",
         [](Velmora::Scene& s) {
             return s.FindObjectOfType<Shop>()->tables.at(0)->moneyZone->transform().position();
         }},
        {"on an unlock spot",
         [](Velmora::Scene& s) {
             return s.FindObjectsOfType<EntityUnlocker>(true).at(0)->transform().position();
         }},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.name);
        Velmora::Testing::TempDir dir;
        {
            // The first run lives only in this block, so it is gone before the second platform
            // opens the same folder.
            auto platform = OpenShop(dir.path());
            platform->scenes().Frame(1.0f / 60.0f);
            Velmora::Scene& scene = *platform->scenes().activeScene();
            const glm::vec3 at = spot.where(scene);
            platform->ReportPause(true); // a save with the version stored, as any earlier run leaves
            const auto path = dir.path() / "save.sav";
            auto doc = S::ReadSave(*S::ReadFileBytes(path));
            ASSERT_TRUE(doc.ok());
            PlayerMovement::MovementSaveData pose;
            // Only x and z are taken from the spot. The height is set to 0, so that a raised
            // target does not leave the player above the floor.
            pose.position = Velmora::Utilities::SerializableVector3(glm::vec3(at.x, 0.0f, at.z));
            pose.rotation = Velmora::Utilities::SerializableVector3(glm::vec3(0.0f));
            (*doc)["player"]["PlayerMovement"] = pose.ToRecord();
            ASSERT_TRUE(S::WriteFileAtomically(path, *S::WriteSave(*doc)).ok());
        }
        auto platform = OpenShop(dir.path());
        Autopilot autopilot;
        // 45 simulated seconds at 60 frames each. The autopilot steps before the frame, so its
        // input is there for that frame to use.
        for (int i = 0; i < 45 * 60; ++i) {
            autopilot.Step(*platform->scenes().activeScene());
            platform->scenes().Frame(1.0f / 60.0f);
        }
        const ShopStats::Summary s = platform->scenes().activeScene()->System<ShopStats>().summary();
        // Has to be an ASSERT: gameStartedAt is empty if the game never started, and the next line
        // dereferences it.
        ASSERT_TRUE(s.gameStartedAt) << "the autopilot never touched the joystick";
        EXPECT_LT(*s.gameStartedAt, 1.0);
        EXPECT_GT(s.cupsServed, 0);
        EXPECT_GT(s.moneyEarned, 0);
    }
}

} // namespace
