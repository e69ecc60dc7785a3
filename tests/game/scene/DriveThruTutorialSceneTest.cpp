#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Utilities/DataReader.h"
#include "game/autopilot/Autopilot.h"
#include "game/customers/Table.h"
#include "game/money/MoneyZone.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"
#include "game/products/ProductCollector.h"
#include "game/progression/EntityUnlocker.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/stations/DriveThru.h"
#include "game/stations/ProductDropArea.h"
#include "game/stats/ShopStats.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPart.h"
#include "kit/RealShop.h"
#include "support/SceneFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = COFFEE_ASSETS_DIR;

// The real shop from `assets`, played by the autopilot frame by frame.
struct ShopRun {
    explicit ShopRun(const fs::path& dataDir, const fs::path& assets = kAssets) {
        platform = OpenRealShop(dataDir, {.assets = assets});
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

// The tutorial as a person plays it: one finger on the joystick, walking the floor's path to the machine,
// the first table's counter, its pile and the first unlock spot, and letting go as soon as the player
// stands where things happen (on the edge of a zone, not at its centre).
class Person {
public:
    static constexpr int kFinger = 3;

    // One frame of play; call before every frame.
    void Step(Velmora::Scene& scene) {
        const auto* player = scene.FindObjectOfType<PlayerController>();
        const auto* carried = player->GetComponent<ProductCollector>();
        const auto* balance = scene.FindObjectOfType<Velmora::Currency::CurrencyManager>();
        const auto* spot = Named<EntityUnlocker>(scene, "unlock-table-2");
        const auto* table = Named<Table>(scene, "table-1");
        const MoneyZone* pile = table->moneyZone.Get();
        const glm::vec3 at = player->transform().position();
        if (const auto* stick = scene.FindObjectOfType<FreeJoystick>(true);
            stick && !stick->gameObject().activeInHierarchy())
            return Lift(scene); // the view is on a marker: the finger comes off the hidden stick
        if (const auto* gameplay = scene.FindObjectOfType<Velmora::Managers::GameplayManager>();
            !gameplay->IsGameRunning()) {
            return Press(scene, {0.0f, 0.0f}); // the first touch opens the shop
        }
        const glm::vec3 counter = table->transform().position() + glm::vec3(0.0f, 0.0f, -0.95f);
        if (carried->IsCarryingProducts())
            Walk(scene, at, counter, 0.6f);
        else if (pile->GetMoneyAmount() > 0)
            Walk(scene, at, pile->transform().position(), 0.6f);
        else if (!spot->IsPaid() && spot->gameObject().activeInHierarchy() &&
                 balance->GetCurrency() >= spot->GetRemainingPrice())
            Walk(scene, spot->transform().position(), 1.1f, at);
        else if (table->GetProductsCount() == 0)
            Walk(scene, at, machine_, 0.6f);
        else
            Lift(scene); // customers are drinking: wait for the money
    }
    glm::vec3 machine_{-4.5f, 0.0f, 7.4f};

private:
    template <class T> static T* Named(Velmora::Scene& scene, const char* name) {
        for (T* c : scene.FindObjectsOfType<T>(true))
            if (c->gameObject().name == name) return c;
        return nullptr;
    }
    void Walk(Velmora::Scene& scene, glm::vec3 goal, float within, glm::vec3 from) {
        Walk(scene, from, goal, within);
    }
    // Steers along the floor's path; lets go within `within` of the goal and stays there.
    void Walk(Velmora::Scene& scene, glm::vec3 from, glm::vec3 goal, float within) {
        const auto flat = [](glm::vec3 a, glm::vec3 b) {
            return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
        };
        if (flat(from, goal) <= within) return Lift(scene);
        glm::vec3 next = goal;
        Velmora::NavMeshPath path;
        if (scene.System<Velmora::NavMesh>().CalculatePath(from, goal, Velmora::NavMesh::AllAreas, path))
            for (std::size_t i = 1; i < path.corners.size(); ++i)
                if (flat(path.corners[i], from) > 0.25f) {
                    next = path.corners[i];
                    break;
                }
        // The stick moves the player along the camera's right and flattened forward.
        const Velmora::Camera* camera = Velmora::Camera::Main(scene);
        const glm::vec3 r = camera->transform().right(), f = camera->transform().forward();
        const glm::vec2 right(r.x, r.z), forward(f.x, f.z),
            want = glm::normalize(glm::vec2(next.x - from.x, next.z - from.z));
        const float det = right.x * forward.y - right.y * forward.x;
        const glm::vec2 stick = glm::normalize(glm::vec2((want.x * forward.y - want.y * forward.x) / det,
                                                         (right.x * want.y - right.y * want.x) / det));
        Press(scene, stick);
    }
    void Press(Velmora::Scene& scene, glm::vec2 stick) {
        auto& input = scene.System<Velmora::InputSystem>();
        const glm::vec2 base(input.screenSize.x * 0.5f, input.screenSize.y * 0.3f);
        if (!input.IsPointerDown(kFinger)) input.PointerDown(kFinger, base);
        input.PointerMove(kFinger, base + stick * 90.0f);
    }
    void Lift(Velmora::Scene& scene) {
        auto& input = scene.System<Velmora::InputSystem>();
        if (input.IsPointerDown(kFinger)) input.PointerUp(kFinger, {0.0f, 0.0f});
    }
};

struct TutorialRun : ShopRun {
    using ShopRun::ShopRun;
    TutorialManager& manager() { return *scene().FindObjectOfType<TutorialManager>(true); }
    std::vector<int> Shown() {
        std::vector<int> out;
        for (int i = 0; i < manager().PartCount(); ++i)
            if (manager().tutorials[static_cast<std::size_t>(i)]->gameObject().activeSelf()) out.push_back(i);
        return out;
    }
    // Plays as a person until the tutorial reaches `step`, or for at most `seconds`.
    void PlayUntil(int step, float seconds = 240.0f) {
        for (int frame = 0;
             frame < static_cast<int>(seconds * 60.0f) && manager().currentTutorialIndex < step; ++frame) {
            person.Step(scene());
            platform->scenes().Frame(1.0f / 60.0f);
        }
    }
    Person person;
};

// Each marker clears on what it asks for, wherever in the zone the player stands to do it, and a restart at
// any saved step shows that step's marker and plays on to the end.
TEST(DriveThruTutorialScene, APersonOnTheJoystickFinishesItFromEverySavedStep) {
    for (int saved = 0; saved <= 4; ++saved) {
        SCOPED_TRACE("saved at step " + std::to_string(saved));
        Velmora::Testing::TempDir dir;
        {
            TutorialRun run(dir.path());
            run.PlayUntil(saved);
            ASSERT_EQ(run.manager().currentTutorialIndex, saved);
            run.platform->ReportPause(true);
        }
        TutorialRun run(dir.path());
        run.Frame();
        EXPECT_EQ(run.Shown(), saved < 4 ? std::vector<int>{saved} : std::vector<int>{});
        run.PlayUntil(4);
        EXPECT_TRUE(run.manager().IsComplete()) << "stuck at " << run.manager().currentTutorialIndex;
        EXPECT_TRUE(run.Shown().empty());
    }
}

// A save left at the last step with its spot already paid (what the old markers did) finishes at once.
TEST(DriveThruTutorialScene, ASaveStuckOnAPaidSpotFinishesWithoutInput) {
    Velmora::Testing::TempDir dir;
    {
        TutorialRun run(dir.path());
        run.PlayUntil(4);
        ASSERT_TRUE(run.manager().IsComplete());
        run.manager().currentTutorialIndex = 3;
        run.platform->ReportPause(true);
    }
    TutorialRun run(dir.path());
    for (int frame = 0; frame < 3; ++frame)
        run.platform->scenes().Frame(1.0f / 60.0f);
    EXPECT_TRUE(run.manager().IsComplete());
}

TEST(DriveThruTutorialScene, BadDriveThruDataStopsTheStart) {
    struct Case {
        std::function<void(json&)> edit;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {[](json& j) { j["driveThru"]["cars"] = json::array(); }, "/driveThru/cars", "no car templates"},
        {[](json& j) { j["driveThru"]["packSlots"] = 0; }, "/driveThru/packSlots", "has no slots"},
        {[](json& j) { j["unlockSpots"][4]["guards"] = "office"; }, "/unlockSpots/4/guards", "driveThru"},
        {[](json& j) { j["tutorial"]["id"] = "money-drive-thru"; }, "/tutorial/id", "not used elsewhere"},
        {[](json& j) { j["tutorial"]["markers"][1]["asks"] = "dance"; }, "/tutorial/markers/1/asks",
         "expected pickUp, serve, collect or pay, got \"dance\""},
        {[](json& j) { j["tutorial"]["markers"][3]["target"] = "table-2"; }, "/tutorial/markers/3/target",
         "expected an unlock spot's id, got \"table-2\""},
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
        } catch (const Velmora::Utilities::DataError& e) {
            EXPECT_EQ(e.pointer(), c.path) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

} // namespace
