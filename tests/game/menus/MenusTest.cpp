/*
 * Runs a real shop on a temporary data folder and drives its menus the way a player would, through
 * Escape, button clicks and pointer taps, then reads back what shows, whether the clock runs and
 * what was stored. The fixture opens the shop once per test, and calling Open again closes it and
 * starts it anew on the same folder, which is how persistence is tested. Input takes effect in two
 * ways: some checks run frames first, others expect the change inside the call itself. Pointers
 * into a scene hold only until the next Open or reset, so the helpers look objects up afresh.
 */
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScreen.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "game/autopilot/Autopilot.h"
#include "game/away/WelcomeBack.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/SettingsPanel.h"
#include "game/player/FreeJoystick.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/GameScenes.h"
#include "game/scene/ShopPanels.h"
#include "kit/RealShop.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The window's shop (with its store, leaderboard and menus) on a data folder that survives restarts.
class MenusScene : public ::testing::Test {
protected:
    MenusScene() { Open(); }

    // The old platform is destroyed before the new one is built. A plain assignment would build
    // the new one first, and for a moment two shops would share the data folder.
    void Open() {
        platform_.reset();
        platform_ = OpenRealShop(dir_.path(), {.panels = true});
        Frames(2);
    }
    Velmora::Scene& scene() { return *platform_->scenes().activeScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform_->scenes().Frame(1.0f / 60.0f);
    }
    // Both edges of the key are sent before the frame runs, so one call is one complete press and
    // nothing stays held into the next.
    void Escape() {
        auto& input = scene().System<Velmora::InputSystem>();
        input.KeyDown(Velmora::Key::Escape);
        input.KeyUp(Velmora::Key::Escape);
        Frames(1);
    }
    // Clicks the first active button of that name and returns what Click returns. It returns false
    // when there is no such button or it is hidden, so ASSERT_TRUE(Press(...)) also proves that
    // the player could see it.
    bool Press(const std::string& name) {
        for (auto* button : scene().FindObjectsOfType<Velmora::Button>())
            if (button->gameObject().name == name && button->gameObject().activeInHierarchy())
                return button->Click();
        return false;
    }
    // The first object of that name decides, even if it is hidden and a later one is not. An
    // object that does not exist reads the same as a hidden one.
    bool Shown(const std::string& name) {
        for (const auto& go : scene().allObjects())
            if (go->name == name) return go->activeInHierarchy();
        return false;
    }
    PauseMenu& menu() { return *scene().FindObjectOfType<PauseMenu>(true); }
    std::int32_t Balance() {
        return scene().FindObjectOfType<Velmora::Currency::CurrencyManager>(true)->GetCurrency();
    }

    // Declared before the platform, so it is destroyed after it: the folder outlives the shop that
    // works in it.
    Velmora::Testing::TempDir dir_;
    std::unique_ptr<Velmora::Platform> platform_;
};

TEST_F(MenusScene, EscapeClosesTheFrontPanelFirstAndPausingStopsTheShop) {
    ASSERT_TRUE(OpenShopPanel(scene(), "store"));
    Frames(1);
    // Counts the panels that Escape has to close before it may pause. Empty references in the list
    // are skipped, and a panel counts by its own active flag, not by that of its parents.
    const auto openPanels = [&] {
        int open = 0;
        for (const auto& panel : menu().closeFirst)
            open += panel && panel->activeSelf();
        return open;
    };
    ASSERT_EQ(openPanels(), 1) << "the store";
    Escape();
    EXPECT_FALSE(menu().IsPaused()) << "the open store closes first";
    EXPECT_EQ(openPanels(), 0);

    Escape();
    ASSERT_TRUE(menu().IsPaused());
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_TRUE(Shown("Paused"));
    // Compared exactly below: while paused the scene time must not creep by even one step, though
    // 30 frames are run. The same value serves again after resuming, when the time has to pass it.
    const float before = scene().time.time;
    Frames(30);
    EXPECT_EQ(scene().time.time, before) << "the shop stands still while paused";

    ASSERT_TRUE(Press("Settings"));
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_FALSE(Shown("PausePanel")) << "only the top panel shows";
    Escape();
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("PausePanel")) << "back to the pause panel";
    Escape();
    EXPECT_FALSE(menu().IsPaused());
    EXPECT_FALSE(Shown("Paused"));
    Frames(30);
    EXPECT_GT(scene().time.time, before);

    // The same round trip by buttons instead of keys, which must end in the same unpaused state.
    ASSERT_TRUE(Press("PauseButton"));
    ASSERT_TRUE(Press("Resume"));
    EXPECT_FALSE(menu().IsPaused());
}

// Mend: a press beside an open store or board went to the joystick: the barista walked (and the game started)
// under the panel, which stayed open. Now a tap on the panel does nothing and one beside it closes it; under
// the pause menu a tap anywhere does nothing.
TEST_F(MenusScene, ATapBesideAnOpenPanelClosesItAndNeverWalksTheBarista) {
    auto& input = scene().System<Velmora::InputSystem>();
    // The input and the UI each keep their own size. They have to agree, or a tap at a given pixel
    // would be tested against panels laid out for another window.
    input.screenSize = {1280.0f, 720.0f};
    scene().System<Velmora::UIScreen>().size = input.screenSize;
    const auto* joystick = scene().FindObjectOfType<FreeJoystick>(true);
    const auto* game = scene().FindObjectOfType<Velmora::Managers::GameplayManager>(true);
    // Returns whether the joystick took the press. That is read after one frame with the finger
    // still down, because once the finger lifts there is no hold left to see.
    const auto tap = [&](glm::vec2 at) {
        input.PointerDown(1, at);
        Frames(1);
        const bool held = joystick->isHeld();
        input.PointerUp(1, at);
        Frames(1);
        return held;
    };
    const glm::vec2 centre{640.0f, 360.0f}, floor{60.0f, 300.0f}; // the floor: left of every panel
    for (const char* panel : {"store", "leaderboard"}) {
        SCOPED_TRACE(panel);
        // One side is made a std::string so that the texts are compared; two char pointers would
        // compare addresses.
        const std::string name = panel == std::string("store") ? "StorePanel" : "LeaderboardPanel";
        ASSERT_TRUE(OpenShopPanel(scene(), panel));
        Frames(1);
        EXPECT_FALSE(tap(centre));
        EXPECT_TRUE(Shown(name)) << "a tap on the panel keeps it";
        EXPECT_FALSE(tap(floor));
        EXPECT_FALSE(Shown(name)) << "a tap beside it closes it";
        EXPECT_FALSE(game->IsGameRunning()) << "and neither started the game";
    }
    ASSERT_TRUE(OpenShopPanel(scene(), "leaderboard"));
    Frames(2);
    ASSERT_TRUE(Press("LeaderboardButton"));
    Frames(2);
    EXPECT_FALSE(Shown("LeaderboardPanel")) << "its button closes the board again, as the store's does";

    ASSERT_TRUE(OpenShopPanel(scene(), "pause"));
    EXPECT_FALSE(tap(floor));
    EXPECT_TRUE(menu().IsPaused());
    EXPECT_FALSE(game->IsGameRunning());
    // Only after the pause menu is gone does the same spot on the floor reach the joystick and
    // start the game. This shows that the refusals above came from the panels and not from a badly
    // chosen point.
    Escape();
    EXPECT_TRUE(tap(floor)) << "with nothing open the floor is the joystick's";
    EXPECT_TRUE(game->IsGameRunning());
}

// Before the first touch the start banner shows; its shade is wider than the store, the leaderboard and the
// settings.
TEST_F(MenusScene, TheStartBannerStepsAsideForAPanelOpenedBeforeTheFirstTouch) {
    // Looks at the canvas's enabled flag rather than at the object's active state, so the banner
    // may step aside with its object still active.
    const auto bannerShows = [&] {
        for (const Velmora::Canvas* c : scene().FindObjectsOfType<Velmora::Canvas>())
            if (c->gameObject().name == "StartScreen") return c->enabled();
        return false;
    };
    ASSERT_TRUE(bannerShows());
    for (const char* panel : {"store", "leaderboard", "settings"}) {
        SCOPED_TRACE(panel);
        ASSERT_TRUE(OpenShopPanel(scene(), panel));
        // A second of frames on either side leaves the banner time to react to the panel opening
        // and closing.
        Frames(60);
        EXPECT_FALSE(bannerShows());
        Escape();
        Frames(60);
        EXPECT_TRUE(bannerShows()) << "back once the panel is closed (under the small pause panel too)";
        // Settings sit on top of the pause panel, so one Escape closes them and leaves the shop
        // paused; a second one resumes it. The store and the leaderboard do not pause, and a
        // second Escape there would open the pause menu.
        if (menu().IsPaused()) Escape();
    }
}

// The board opens at once, and the player climbs it for play, not for opening it: again with nothing
// earned, the rank stays.
TEST_F(MenusScene, TheLeaderboardClimbsOnlyAfterThePlayerEarned) {
    auto& prefs = platform_->preferences();
    auto& records = *scene().FindObjectOfType<Velmora::Managers::PlayerRecordsManager>(true);
    // Returns the rank stored after one look at the board, or -1 if none was ever stored. This is
    // why the first result is checked to be above zero.
    const auto openAndClose = [&] {
        EXPECT_TRUE(Press("LeaderboardButton"));
        Frames(2);
        EXPECT_TRUE(Shown("LeaderboardPanel")) << "the board answers its button at once";
        Frames(8 * 60); // the pause before the climb and the climb
        Escape();
        return prefs.GetInt("player_rank", -1);
    };
    records.AddScore(500);
    const int first = openAndClose();
    EXPECT_GT(first, 0) << "the first look after earning climbs and stores the rank";
    EXPECT_EQ(openAndClose(), first);
    EXPECT_EQ(openAndClose(), first);
    records.AddScore(200);
    // A smaller number is a better rank, so climbing means the stored value falls.
    EXPECT_LT(openAndClose(), first);
}

// Each panel and everything on it lies inside the window, in short wide and small ones too (the rows of a
// scroll view are clipped to it, and are not counted).
TEST_F(MenusScene, EveryPanelFitsTheWindow) {
    std::vector<Velmora::GameObject*> panels;
    for (const char* name :
         {"StorePanel", "LeaderboardPanel", "Paused", "PausePanel", "SettingsPanel", "ConfirmReset"})
        for (const auto& go : scene().allObjects())
            if (go->name == name) panels.push_back(go.get());
    panels.push_back(&*scene().FindObjectOfType<WelcomeBack>(true)->panel);
    for (const auto* office : scene().FindObjectsOfType<OfficeHRUI>(true))
        panels.push_back(&office->transform().Find("Back")->gameObject());
    for (const auto* office : scene().FindObjectsOfType<OfficeUpgradeUI>(true))
        panels.push_back(&office->transform().Find("Back")->gameObject());
    // Guards the search by name: a renamed panel would otherwise drop out unnoticed and go
    // unchecked. One object for each of the six names plus the welcome panel makes seven, which
    // leaves two for the offices.
    ASSERT_EQ(panels.size(), 9u);
    std::vector<const Velmora::Transform*> scrolled;
    for (const auto* scroll : scene().FindObjectsOfType<Velmora::ScrollRect>(true))
        if (scroll->content) scrolled.push_back(&scroll->content->transform());
    // A std::function, because the lambda calls itself by name to go down the tree. It stops at a
    // scroll view's content, so the view's own frame is still measured but its rows are not.
    const std::function<void(const Velmora::Transform&, glm::vec2)> inside = [&](const Velmora::Transform& t,
                                                                                 glm::vec2 screen) {
        if (std::find(scrolled.begin(), scrolled.end(), &t) != scrolled.end()) return;
        if (const auto* rt = t.GetComponent<Velmora::RectTransform>()) {
            const Velmora::Rect r = rt->screenRect();
            // Half a pixel of slack on each side absorbs rounding: in an 800 x 450 window a right
            // edge at 800.5 passes and one at 801 fails.
            EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max().x <= screen.x + 0.5f &&
                        r.max().y <= screen.y + 0.5f)
                << t.gameObject().name << " at " << r.min.x << ", " << r.min.y << " size " << r.size.x
                << " x " << r.size.y;
        }
        // Children are measured even when their parent fits, since a child can stick out of its
        // parent.
        for (const Velmora::Transform* child : t.children())
            inside(*child, screen);
    };
    for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1600, 500), glm::vec2(800, 450)}) {
        // No frame runs between the new size and the measuring, so screenRect has to follow the
        // size on its own, for closed panels as well.
        scene().System<Velmora::UIScreen>().size = screen;
        for (Velmora::GameObject* panel : panels) {
            SCOPED_TRACE(panel->name + " in " + std::to_string(int(screen.x)) + " x " +
                         std::to_string(int(screen.y)));
            inside(panel->transform(), screen);
        }
    }
}

// The big title sat on the balance pill's lower edge in every landscape window.
TEST_F(MenusScene, ThePausedTitleTouchesNeitherTheBalanceNorThePanelsUnderIt) {
    // The function must return a reference, so an unknown name is recorded as a failure and some
    // other rectangle is handed back to let the test run on.
    const auto find = [&](const std::string& name) -> const Velmora::RectTransform& {
        for (const auto& go : scene().allObjects())
            if (go->name == name) return *go->GetComponent<Velmora::RectTransform>();
        ADD_FAILURE() << name;
        return *scene().FindObjectOfType<Velmora::RectTransform>(true);
    };
    const Velmora::RectTransform& title =
        *find("Paused").transform().Find("Title")->GetComponent<Velmora::RectTransform>();
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one ending
    // at x = 100 and another starting there pass.
    const auto overlap = [](const Velmora::Rect& a, const Velmora::Rect& b) {
        return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
    };
    for (const glm::vec2 screen :
         {glm::vec2(1280, 720), glm::vec2(1600, 500), glm::vec2(800, 450), glm::vec2(720, 1280)}) {
        scene().System<Velmora::UIScreen>().size = screen;
        const Velmora::Rect t = title.screenRect();
        for (const char* other : {"Balance", "PausePanel", "SettingsPanel", "ConfirmReset"})
            EXPECT_FALSE(overlap(t, find(other).screenRect()))
                << other << " in " << screen.x << " x " << screen.y;
    }
}

// No frame runs between the report and the check, so the overlay has to change within the call.
TEST_F(MenusScene, TheOverlayShowsWhileTheAppIsInTheBackground) {
    platform_->ReportPause(true);
    EXPECT_TRUE(Shown("Paused"));
    platform_->ReportPause(false);
    EXPECT_FALSE(Shown("Paused"));
}

TEST_F(MenusScene, SettingsAreAppliedAtOnceAndRemembered) {
    ASSERT_TRUE(OpenShopPanel(scene(), "settings"));
    // Copied by value, because the comparison at the end happens after Open has destroyed the
    // platform that these came from.
    const Velmora::PlayerSettings defaults = platform_->settings();
    const float sound = platform_->audio().soundVolume(), music = platform_->audio().musicVolume();
    auto* settings = scene().FindObjectOfType<SettingsPanel>(true);
    settings->soundDown->Click();
    settings->soundDown->Click();
    settings->musicDown->Click();
    settings->shakeToggle->Click();
    settings->formatToggle->Click();
    // Each click moves a volume by 0.1, so two clicks give 0.2 here and the single music click
    // gives 0.1 below.
    EXPECT_NEAR(platform_->audio().soundVolume(), sound - 0.2f, 1e-4f);
    // Rounded rather than cut off: a float slightly under 0.6 would otherwise be expected as 59%
    // instead of 60%.
    EXPECT_EQ(settings->soundText->text,
              std::to_string(static_cast<int>(std::lround((sound - 0.2f) * 100))) + "%");
    // The mute key works beside the open panel, which shows it at once.
    platform_->audio().SetMuted(true);
    EXPECT_EQ(settings->soundText->text, "Muted");
    EXPECT_EQ(settings->musicText->text, "Muted");
    platform_->audio().SetMuted(false);
    EXPECT_NE(settings->soundText->text, "Muted");

    // From here on the settings pointer is dead along with its scene, so the checks go through the
    // new platform only.
    Open();
    EXPECT_NEAR(platform_->audio().soundVolume(), sound - 0.2f, 1e-4f);
    EXPECT_NEAR(platform_->audio().musicVolume(), music - 0.1f, 1e-4f);
    const Velmora::PlayerSettings& s = platform_->settings();
    EXPECT_NE(s.screenShake, defaults.screenShake);
    EXPECT_EQ(s.numberFormat, Velmora::PlayerSettings::NumberFormat::Full);
}

// Needs no shop: the values are put straight into a preferences store and loaded from it. Text
// that fits no known value must give the default, not an error.
TEST(PlayerSettings, UnknownValuesInTheStoreFallBackToDefaults) {
    Velmora::Preferences prefs;
    prefs.SetString("number_format", "roman");
    prefs.SetString("screen_shake", "yes");
    const Velmora::PlayerSettings s = Velmora::PlayerSettings::Load(prefs);
    EXPECT_EQ(s.numberFormat, Velmora::PlayerSettings::NumberFormat::Short);
    EXPECT_TRUE(s.screenShake);
}

TEST_F(MenusScene, ResetKeepsTheOldSaveAsABackupAndStartsAfresh) {
    Autopilot pilot;
    // 3600 frames of a sixtieth of a second make one minute of play, enough for the autopilot to
    // earn something. The later checks mean nothing with a balance of zero.
    for (int i = 0; i < 60 * 60; ++i) {
        pilot.Step(scene());
        Frames(1);
    }
    platform_->ReportPause(true); // saved
    // Read with no frame in between, so it is the very balance that was just saved.
    const std::int32_t played = Balance();
    ASSERT_GT(played, 0);
    const fs::path save = dir_.path() / "save.sav";
    ASSERT_TRUE(fs::exists(save));

    ASSERT_TRUE(OpenShopPanel(scene(), "settings"));
    ASSERT_TRUE(Press("Reset"));
    EXPECT_TRUE(Shown("ConfirmReset"));
    ASSERT_TRUE(Press("No"));
    EXPECT_TRUE(fs::exists(save)) << "cancel keeps everything";
    ASSERT_TRUE(Press("Reset"));
    ASSERT_TRUE(Press("Yes"));
    Frames(2);
    EXPECT_EQ(Balance(), 0) << "a fresh shop";
    EXPECT_FALSE(menu().IsPaused());
    // The backup's name has a varying end, so it is found by its prefix.
    fs::path backup;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().filename().string().starts_with("save.sav.backup-")) backup = entry.path();
    ASSERT_FALSE(backup.empty()) << "the old save is kept";

    // The backup is the old progress: put back, it restores the balance.
    platform_->ReportPause(true);
    // The backup takes the place of the fresh shop's save, and only then is the shop reopened. A
    // save written after the rename would overwrite the old progress.
    fs::remove(save);
    fs::rename(backup, save);
    Open();
    EXPECT_EQ(Balance(), played);
}

} // namespace
