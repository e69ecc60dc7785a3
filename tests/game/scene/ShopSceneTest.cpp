/*
 * Checks the coffee shop from its data files up to its running scene. The first tests copy the
 * shop's JSON into a temporary directory, spoil or override one value, and expect loading to stop
 * with a DataError that names the file and the place. The scene tests open the real shop through
 * ShopRun, step it in fixed frames of a sixtieth of a second with or without the autopilot, and
 * compare statistics, saved states, canvases and leaderboard text. Tests about restarting close
 * one run with a reported pause before opening a second on the same data directory. The last test
 * steps the loading scene by hand and records its bar frame by frame.
 */
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Currency/MoneyFormat.h"
#include "framework/Leaderboard/LeaderboardManager.h"
#include "framework/Leaderboard/LeaderboardScore.h"
#include "framework/Leaderboard/LeaderboardUI.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Saving/SaveableEntity.h"
#include "framework/UI/LoadingBar.h"
#include "framework/Utilities/DataReader.h"
#include "game/autopilot/Autopilot.h"
#include "game/player/PlayerController.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/GameScenes.h"
#include "game/scene/LoadingScene.h"
#include "game/stats/ShopStats.h"
#include "kit/RealShop.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = COFFEE_ASSETS_DIR;

// A file that cannot be opened reads as empty input, so the parse throws instead of returning a
// null value.
json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// A copy of the real assets with one file edited.
fs::path EditedAssets(const fs::path& root, const std::string& file, const std::function<void(json&)>& edit) {
    // Writes layout.json and tuning.json only. A shop without staff.json still loads, as the
    // overrides test shows, so a test that needs that file has to copy it in itself.
    fs::create_directories(root / "shop");
    for (const char* name : {"layout.json", "tuning.json"}) {
        json j = Read(kAssets / "shop" / name);
        // The edit runs only for the file whose name matches. A misspelled name in a case would
        // leave both files as they are, and the case would then fail because the data is accepted.
        if (file == name) edit(j);
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before anything loads it.
        std::ofstream(root / "shop" / name) << j.dump(2);
    }
    return root;
}

// One way to spoil the data and the error it must cause. Each edit should break a single rule,
// because the test compares the one path that is reported.
struct BadData {
    // Also becomes the test's name, so it must be unique among the cases and use only letters,
    // digits or underscores.
    const char* name;
    const char* file;
    std::function<void(json&)> edit;
    const char* path;     // the JSON path the error must name
    const char* expected; // a fragment of what it says was expected
};

class BadShopData : public ::testing::TestWithParam<BadData> {};

TEST_P(BadShopData, StopsTheStartNamingFileAndPath) {
    const BadData& c = GetParam();
    Velmora::Testing::TempDir dir;
    const fs::path assets = EditedAssets(dir.path(), c.file, c.edit);
    Velmora::PlatformOptions options;
    options.dataPath = dir.path() / "data";
    Velmora::Platform platform(std::move(options));
    // A plain try block, because the test has to look inside the error. An exception of another
    // type is not caught here and fails the test as well.
    try {
        RegisterCoffeeShopScenes(platform, assets);
        // FAIL returns from the test at once, so the scene count below is checked only after a
        // DataError was caught.
        FAIL() << "bad data was accepted";
    } catch (const Velmora::Utilities::DataError& e) {
        // Compares only the end of the path, since the directory in front of it is temporary and
        // differs from run to run.
        EXPECT_TRUE(e.file().ends_with(c.file)) << e.what();
        EXPECT_EQ(e.pointer(), c.path) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    EXPECT_EQ(platform.scenes().sceneCount(), 0) << "no scene is registered on half-read data";
}

// Where two places are at fault, the path names one and the message the other: reusing
// "money-table-1" as a spot's id is reported at /unlockSpots/2/id, with /tables/0/moneyId in the
// text. Numeric cases sit outside the allowed range, such as table 9 where 0 to 4 is allowed, and
// many also check that the message repeats the refused value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadShopData,
    ::testing::Values(
        BadData{"MissingField", "layout.json", [](json& j) { j["tables"][0].erase("seats"); },
                "/tables/0/seats", "missing"},
        BadData{"WrongType", "tuning.json", [](json& j) { j["player"]["capacity"] = "five"; },
                "/player/capacity", "a whole number"},
        BadData{"IndexOutOfRange", "layout.json", [](json& j) { j["unlockSpots"][1]["table"] = 9; },
                "/unlockSpots/1/table", "from 0 to 4"},
        BadData{"DuplicateSaveableIdentifier", "layout.json",
                [](json& j) { j["unlockSpots"][2]["id"] = "money-table-1"; }, "/unlockSpots/2/id",
                "/tables/0/moneyId"},
        BadData{"BindingToUnknownTarget", "layout.json",
                [](json& j) { j["bindings"][0]["target"] = "unlock-table-9"; }, "/bindings/0/target",
                "unlock-table-9"},
        BadData{"BindingToUnknownOperation", "layout.json",
                [](json& j) { j["bindings"][1]["operation"] = "Explode"; }, "/bindings/1/operation",
                "Discover"},
        BadData{"BindingToUnknownEvent", "layout.json",
                [](json& j) { j["bindings"][2]["event"] = "onClicked"; }, "/bindings/2/event", "onUnlocked"},
        BadData{"LockedTableWithoutSpot", "layout.json", [](json& j) { j["unlockSpots"].erase(3); },
                "/tables/4", "unlock spot"},
        BadData{"OutOfRangeValue", "tuning.json", [](json& j) { j["customer"]["maxSitTime"] = 1; },
                "/customer/maxSitTime", "from 10"},
        // A floor this wide once made the tile loop's float step stop advancing.
        BadData{"HugeFloor", "layout.json", [](json& j) { j["floor"]["size"][0] = 1e30; }, "/floor/size/0",
                "expected a number from 2 to 100, got 1e+30"},
        BadData{"BeyondFloatRange", "layout.json", [](json& j) { j["player"]["position"][2] = 1e39; },
                "/player/position/2", "from -1000 to 1000, got 1e+39"},
        BadData{"NegativeSpeed", "tuning.json", [](json& j) { j["customer"]["speed"] = -3; },
                "/customer/speed", "from 0.1 to 50, got -3"},
        BadData{"FractionalCount", "layout.json", [](json& j) { j["tables"][0]["seats"] = 2.5; },
                "/tables/0/seats", "expected a whole number from 1 to 8, got 2.5"},
        BadData{"BeyondInt64", "layout.json",
                [](json& j) { j["unlockSpots"][0]["price"] = 18446744073709551615u; }, "/unlockSpots/0/price",
                "got 18446744073709551615"},
        BadData{"ColourAsArray", "layout.json",
                [](json& j) {
                    // Three bare numbers in braces become a JSON array, which is the wrong type
                    // for a colour even though each number looks like a valid channel.
                    j["floor"]["color"] = {0.9, 0.8, 0.7};
                },
                "/floor/color", "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got [0.9,0.8,0.7]"},
        BadData{"CounterTopOutOfRange", "layout.json", [](json& j) { j["pieces"]["counterTop"] = 0; },
                "/pieces/counterTop", "from 0.1 to 3, got 0"},
        BadData{"FlatZone", "layout.json", [](json& j) { j["zones"]["pile"]["size"][1] = 0; },
                "/zones/pile/size/1", "from 0.1 to 20, got 0"},
        BadData{"InsetPastTheFloorsMiddle", "layout.json", [](json& j) { j["camera"]["inset"] = 11; },
                "/camera/inset", "from 0 to 10, got 11"},
        BadData{"TooManyWaypoints", "layout.json",
                [](json& j) {
                    // Round brackets matter: this builds an array of 20 copies of the point
                    // [0,0,0], while braces would give a two-element array holding 20 and the
                    // point. The points themselves are well formed, so only the count breaks the
                    // limit of 12.
                    j["queue"] = json(20, json{0, 0, 0});
                },
                "/queue", "expected 1 to 12 elements, got 20"}),
    [](const ::testing::TestParamInfo<BadData>& info) { return std::string(info.param.name); });

TEST(ShopData, UnparsableJsonNamesTheFile) {
    Velmora::Testing::TempDir dir;
    EditedAssets(dir.path(), "", [](json&) {});
    // Opening the stream empties the good copy first, so the file ends up holding only an object
    // cut off after its first key.
    std::ofstream(dir.path() / "shop" / "tuning.json") << "{ \"store\": ";
    EXPECT_THROW(
        {
            try {
                LoadShopData(dir.path() / "shop");
            } catch (const Velmora::Utilities::DataError& e) {
                EXPECT_EQ(e.pointer(), "");
                EXPECT_TRUE(e.file().ends_with("tuning.json"));
                // Thrown again so that EXPECT_THROW sees it. The inner handler only checks the
                // details, and swallowing the error there would fail the outer check.
                throw;
            }
        },
        Velmora::Utilities::DataError);
}

// Files the shop cannot read stop the start with the file named, never with an uncaught exception.
TEST(ShopData, EveryFailureToReadAFileIsReported) {
    // Each spoil function receives the path of a good file and damages it on disk. The 1e400 case
    // is written as raw text because it is too large for a double and must fail in the parser,
    // unlike the 1e30 floor above, which parses and is then refused by the range check.
    const struct {
        const char* file;
        std::function<void(const fs::path&)> spoil;
        const char* message;
    } cases[] = {
        {"tuning.json",
         [](const fs::path& f) {
             // The file has to go first, as a directory cannot be created where a file of the same
             // name stands.
             fs::remove(f);
             fs::create_directory(f);
         },
         "expected a file, got a directory"},
        {"staff.json",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         "expected a file, got a directory"},
        {"layout.json", [](const fs::path& f) { std::ofstream(f) << R"({"floor": {"size": [1e400, 20]}})"; },
         "number overflow"},
        {"tuning.json", [](const fs::path& f) { std::ofstream(f) << "{ \"store\": "; }, "is not valid JSON"},
        {"layout.json", [](const fs::path& f) { fs::remove(f); }, "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Velmora::Testing::TempDir dir;
        EditedAssets(dir.path(), "", [](json&) {});
        // Completes the copied shop, so the file spoiled next is the only thing wrong with it.
        fs::copy_file(kAssets / "shop" / "staff.json", dir.path() / "shop" / "staff.json");
        c.spoil(dir.path() / "shop" / c.file);
        Velmora::PlatformOptions options;
        options.dataPath = dir.path() / "data";
        Velmora::Platform platform(std::move(options));
        try {
            RegisterCoffeeShopScenes(platform, dir.path());
            // Unlike FAIL, this does not return, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Velmora::Utilities::DataError& e) {
            EXPECT_TRUE(e.file().ends_with(c.file)) << e.what();
            EXPECT_EQ(e.pointer(), "");
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A balance run sets values through the same checks as the files themselves.
TEST(ShopData, OverridesApplyBeforeTheChecks) {
    using Velmora::Utilities::DataOverride;
    Velmora::Testing::TempDir dir;
    EditedAssets(dir.path(), "", [](json&) {});
    const fs::path shop = dir.path() / "shop";
    // The two overrides name their file differently, one by its bare name and one with the shop
    // folder in front, and both must reach the right file.
    const ShopData data = LoadShopData(shop, {DataOverride::Parse("tuning.json:/store/price=4"),
                                              DataOverride::Parse("shop/layout.json:/camera/pitch=60")});
    EXPECT_EQ(data.tuning.price, 4);
    EXPECT_EQ(data.layout.cameraPitch, 60.0f);

    // Three separate reasons for refusal: a price of 0 is set but then fails the range from 1,
    // /store/prise/x has no existing parent to be set in, and "tunnig.json" is not one of the
    // shop's files.
    const struct {
        const char* change;
        const char* message;
    } refused[] = {
        {"tuning.json:/store/price=0",
         "tuning.json: /store/price: expected a whole number from 1 to 1000000"},
        {"tuning.json:/store/prise/x=4",
         "tuning.json: /store/prise/x: cannot set it: /store/prise does not exist"},
        {"tunnig.json:/store/price=4", "tunnig.json: /store/price: cannot set it"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.change);
        try {
            LoadShopData(shop, {DataOverride::Parse(c.change)});
            ADD_FAILURE() << "accepted";
        } catch (const Velmora::Utilities::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The real shop on a platform of its own, played by the autopilot for a while.
class ShopRun {
public:
    // withPanels: the app's shop, with its cosmetics store and leaderboard.
    explicit ShopRun(const fs::path& dataDir, std::uint64_t seed = 1, bool withPanels = false) {
        platform = OpenRealShop(dataDir, {.seed = seed, .assets = kAssets, .panels = withPanels});
    }
    Velmora::Scene& scene() { return *platform->scenes().activeScene(); }
    void Play(float seconds, bool autopilotOn = true) {
        // Adding a half rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one. For example, 0.1 seconds gives about 6.5, cut to 6 frames.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The autopilot acts before the frame is stepped, so its input counts in that same
            // frame. The step is fixed, so a run does not depend on how fast the machine is.
            if (autopilotOn) autopilot.Step(scene());
            platform->scenes().Frame(1.0f / 60.0f);
        }
    }
    ShopStats::Summary Summary() { return scene().System<ShopStats>().summary(); }
    // Keyed by identifier, so two runs can be compared whatever order the scene lists its entities
    // in.
    std::map<std::string, Velmora::Serialization::EntityState> States() {
        std::map<std::string, Velmora::Serialization::EntityState> states;
        for (auto* e : scene().FindObjectsOfType<Velmora::Saving::SaveableEntity>(true))
            states[e->GetUniqueIdentifier()] = e->CaptureState();
        return states;
    }

    // Owned by the run, so leaving a run's scope destroys its shop before a later run opens the
    // same data directory.
    std::unique_ptr<Velmora::Platform> platform;
    Autopilot autopilot;
};

TEST(ShopScene, AShortAutopilotRunServesEarnsAndUnlocks) {
    Velmora::Testing::TempDir dir;
    ShopRun run(dir.path());
    run.Play(60.0f);
    const ShopStats::Summary s = run.Summary();
    EXPECT_GT(s.moneyEarned, 0);
    EXPECT_GT(s.cupsServed, 0);
    EXPECT_GT(s.customersServed, 0);
    EXPECT_GE(s.unlocks, 1);
    // Ties the three counters together: starting with 100, earning 50 and spending 30 must leave
    // 120.
    EXPECT_EQ(s.balance, s.startBalance + s.moneyEarned - s.moneySpent);
    // Guards the dereferences below, as these times are empty until their event has happened.
    ASSERT_TRUE(s.firstServedAt && s.gameStartedAt);
    EXPECT_LT(*s.firstServedAt - *s.gameStartedAt, 15.0) << "first cup on a counter";
    ASSERT_TRUE(s.firstMoneyAt);
    EXPECT_LT(*s.firstMoneyAt - *s.gameStartedAt, 30.0) << "first money collected";
}

TEST(ShopScene, TheSameSeedGivesTheSameRun) {
    // Separate directories keep either run from loading what the other saved, which leaves the
    // seed as their common input.
    Velmora::Testing::TempDir a, b;
    ShopRun first(a.path(), 7), second(b.path(), 7);
    first.Play(45.0f);
    second.Play(45.0f);
    const auto x = first.Summary(), y = second.Summary();
    EXPECT_EQ(x.balance, y.balance);
    EXPECT_EQ(x.moneyEarned, y.moneyEarned);
    EXPECT_EQ(x.cupsMade, y.cupsMade);
    EXPECT_EQ(x.cupsServed, y.cupsServed);
    EXPECT_EQ(x.customersServed, y.customersServed);
    EXPECT_EQ(x.firstServedAt, y.firstServedAt);
    // Compares the state of each saveable entity, which catches differences that equal totals
    // would hide.
    EXPECT_EQ(first.States(), second.States());
}

TEST(ShopScene, ARestartRestoresEverySavedState) {
    Velmora::Testing::TempDir dir;
    std::map<std::string, Velmora::Serialization::EntityState> saved;
    {
        ShopRun run(dir.path());
        run.Play(75.0f);
        run.Play(2.0f, false); // let the last bills land
        saved = run.States();
        // No frame runs between the snapshot and this pause, so the reopened shop is compared with
        // the state in which it was closed.
        run.platform->ReportPause(true);
    }
    ShopRun again(dir.path());
    again.Play(0.1f, false);
    const auto restored = again.States();
    // With equal sizes, finding each saved id in the loop below also proves that no extra id has
    // appeared. A missing id makes at() throw.
    ASSERT_EQ(restored.size(), saved.size());
    // Every saveable kind of the shop is in there and took part in the game.
    const auto& player = saved.at("player");
    EXPECT_TRUE(player.contains("PlayerMovement") && player.contains("Velmora.Currency.CurrencyManager"));
    EXPECT_TRUE(saved.at("money-table-1").contains("MoneyZone"));
    EXPECT_TRUE(saved.at("unlock-table-2").contains("EntityUnlocker"));
    for (const auto& [id, state] : saved)
        EXPECT_EQ(restored.at(id), state) << id;
    EXPECT_GE(again.Summary().tablesOpen, 2) << "the paid spot opened its table again";
}

} // namespace

namespace {

// Returns the first canvas whose game object has this name, or null if there is none, so callers
// check the result before using it. The scene keeps ownership.
Velmora::Canvas* CanvasNamed(Velmora::Scene& scene, const std::string& name) {
    for (auto* canvas : scene.FindObjectsOfType<Velmora::Canvas>(true))
        if (canvas->gameObject().name == name) return canvas;
    return nullptr;
}

// A game that starts with the player in an office shows the office's panel, not the start banner over it;
// the banner is back once the player walks out before the first touch.
TEST(ShopScene, TheStartBannerStaysOffAnOfficePanel) {
    Velmora::Testing::TempDir dir;
    {
        ShopRun run(dir.path());
        run.Play(0.1f, false);
        // Puts the player straight into the office. The second run never moves them there, so its
        // panel can only show if the position was restored.
        run.scene().FindObjectOfType<PlayerController>()->transform().SetPosition({9.0f, 0.0f, -6.5f});
        run.Play(0.5f, false);
        run.platform->ReportPause(true);
    }
    ShopRun run(dir.path());
    run.Play(0.2f, false);
    Velmora::Canvas* banner = CanvasNamed(run.scene(), "StartScreen");
    Velmora::Canvas* staff = CanvasNamed(run.scene(), "StaffPanel");
    ASSERT_TRUE(banner && staff);
    EXPECT_TRUE(staff->gameObject().activeInHierarchy());
    EXPECT_TRUE(banner->gameObject().activeInHierarchy()) << "the game has not started";
    // The banner is hidden by disabling its canvas while its game object stays active. That is why
    // the two checks differ, and why the banner can return below without the game having started.
    EXPECT_FALSE(banner->enabled());
    run.scene().FindObjectOfType<PlayerController>()->transform().SetPosition({-3.0f, 0.0f, 5.0f});
    run.Play(0.2f, false);
    EXPECT_FALSE(staff->gameObject().activeInHierarchy());
    EXPECT_TRUE(banner->enabled());
}

} // namespace

namespace {

// The player's score is what the shop has earned in all its runs, and the leaderboard shows it.
TEST(ShopScene, TheLeaderboardScoreIsTheLifetimeEarnings) {
    Velmora::Testing::TempDir dir;
    std::int64_t earned = 0;
    {
        ShopRun run(dir.path(), 1, true);
        run.Play(75.0f);
        earned = run.Summary().moneyEarned;
        ASSERT_GT(earned, 0);
        // Without any spending, the score would also match a figure that payments reduce, and the
        // comparison below would prove less.
        ASSERT_GT(run.Summary().moneySpent, 0) << "payments leave the score alone";
        EXPECT_EQ(run.scene().FindObjectOfType<Velmora::Managers::PlayerRecordsManager>()->GetSavedScore(),
                  earned);
        run.platform->ReportPause(true);
    }
    ShopRun run(dir.path(), 1, true);
    run.Play(30.0f);
    // The summary counts one run only, so the test adds the two up: 500 earned before the restart
    // and 200 after it must give a score of 700.
    earned += run.Summary().moneyEarned;
    auto* board = run.scene().FindObjectOfType<Velmora::Leaderboard::LeaderboardManager>(true);
    // Drawn again after the last earnings, so that the row's text read below is current.
    board->DrawLeaderboard();
    EXPECT_EQ(run.scene().FindObjectOfType<Velmora::Managers::PlayerRecordsManager>()->GetSavedScore(),
              earned);
    EXPECT_EQ(board->leaderboardUI->playerScoreRow->scoreText->text,
              Velmora::Currency::FormatMoney(earned, Velmora::Currency::NumberFormat::Full));
}

} // namespace

namespace {

// The loading screen shows for its short minimum and then only as long as the shop takes to build. Its bar
// never goes back, shows the build going on, and is full only in the frame before the shop shows.
TEST(ShopScene, TheLoadingScreenLastsAsLongAsTheLoadAndItsBarShowsIt) {
    Velmora::Testing::TempDir dir;
    Velmora::PlatformOptions options;
    options.dataPath = dir.path();
    Velmora::Platform platform(std::move(options));
    RegisterGameScenes(platform, kAssets);
    platform.scenes().LoadScene(kLoadingSceneName);
    std::vector<float> fills; // as each frame is drawn
    // The cap of 600 frames, ten seconds of game time, ends the loop if loading never finishes.
    // The scene name check after it then fails instead of the test hanging.
    while (fills.size() < 600 && platform.scenes().activeSceneName() == kLoadingSceneName) {
        platform.scenes().Frame(1.0f / 60.0f);
        // The frame just stepped may have switched scenes, and the shop's scene must not be
        // searched for the loading bar.
        if (platform.scenes().activeSceneName() != kLoadingSceneName) break; // the shop is drawn instead
        const auto* bar = platform.scenes().activeScene()->FindObjectOfType<Velmora::UI::LoadingBar>();
        fills.push_back(bar->fillImage->fillAmount());
    }
    EXPECT_EQ(platform.scenes().activeSceneName(), kCoffeeShopSceneName);
    const auto minimum = static_cast<std::size_t>(kLoadingScreenMinimumSeconds * 60.0f);
    EXPECT_GE(fills.size(), minimum);
    EXPECT_LE(fills.size(), minimum + 4) << "the build takes a few frames";
    ASSERT_FALSE(fills.empty());
    // Sorted means that no fill is lower than the one before it. Equal neighbours are allowed, so
    // the bar may stand still.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_EQ(fills.back(), 1.0f);
    EXPECT_EQ(std::count(fills.begin(), fills.end(), 1.0f), 1) << "full only at the end";
    // Looks at the three frames before the last one. With 40 fills these are indexes 36 to 38, and
    // index 39 is left out because it must be full. At least one has to lie strictly between half
    // and full.
    EXPECT_TRUE(std::any_of(fills.end() - 4, fills.end() - 1, [](float f) { return f > 0.5f && f < 1.0f; }))
        << "a build stage done shows";
}

} // namespace
