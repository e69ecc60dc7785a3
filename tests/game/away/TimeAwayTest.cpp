#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIScreen.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Saving/SavingWrapper.h"
#include "game/autopilot/Autopilot.h"
#include "game/away/OfflineEarnings.h"
#include "game/away/ShopClock.h"
#include "game/away/WelcomeBack.h"
#include "game/player/FreeJoystick.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/progression/StaffManager.h"
#include "game/scene/CoffeeShopScenes.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(OfflineEarnings, StaffAndSeatsSetTheRateAndTheCapEndsIt) {
    const OfflineTuning tuning; // 3 cups a staff minute, 6 a seat minute, 180 minutes at most
    const struct {
        const char* name;
        std::int64_t minutes;
        OfflineShop shop;
        std::int32_t expected;
    } cases[] = {
        {"staff-limited", 120, {1, 10, 1, 5}, 120 * 3 * 5},
        {"seat-limited", 10, {4, 1, 2, 5}, 10 * 6 * 5 * 2},
        {"capped", 100'000, {1, 10, 1, 5}, 180 * 3 * 5},
        {"no staff", 120, {0, 10, 1, 5}, 0},
        {"no open seat", 120, {2, 0, 1, 5}, 0},
        {"under a minute", 0, {2, 10, 1, 5}, 0},
        {"negative time", -50, {2, 10, 1, 5}, 0},
        {"beyond int32",
         180,
         {1'000'000, 1'000'000, 1'000'000, 100},
         std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EstimateOfflineEarnings(c.minutes, c.shop, tuning), c.expected);
    }
}

TEST(ShopClock, MinutesCountFrom2020AndOutOfRangeTimesAreNone) {
    EXPECT_EQ(ShopClock::MinutesSinceEpoch(ShopClock::kEpochUtcSeconds), 0);
    EXPECT_EQ(ShopClock::MinutesSinceEpoch(ShopClock::kEpochUtcSeconds + 119), 1);
    EXPECT_EQ(ShopClock::MinutesSinceEpoch(ShopClock::kEpochUtcSeconds - 1), ShopClock::kNone);
    EXPECT_EQ(ShopClock::MinutesSinceEpoch(std::numeric_limits<std::int64_t>::max()), ShopClock::kNone);
    EXPECT_EQ(ShopClock::MinutesSinceEpoch(Velmora::ManualClock::kStart), 3'156'480); // 2026-01-01
}

// Only the first three hours earn, so a longer time away (a month, or a save from another clock) says that
// much.
TEST(WelcomeBack, TheTimeAwayReadsInHoursAndMinutesUpToTheCap) {
    const struct {
        std::int32_t minutes;
        const char* text;
    } cases[] = {
        {1, "Your staff served while you were away for 1 min"},
        {125, "Your staff served while you were away for 2 h 5 min"},
        {180, "Your staff served while you were away for 3 h"},
        {181, "Your staff served the first 3 h you were away"},
        {515'820, "Your staff served the first 3 h you were away"}, // 8597 h
    };
    for (const auto& c : cases)
        EXPECT_EQ(WelcomeBack::AwayText(c.minutes, 180), c.text) << c.minutes;
}

// The real shop, played by the autopilot until it has hired, then left for a while and opened again.
class TimeAwayScene : public ::testing::Test {
protected:
    TimeAwayScene() { Open(); }

    void Open() {
        Velmora::PlatformOptions options;
        options.dataPath = dir_.path();
        auto clock = std::make_unique<Velmora::ManualClock>();
        clock_ = clock.get();
        clock_->Advance(elapsed_);
        options.clock = std::move(clock);
        platform_.reset(); // flushes the preferences before the new platform reads them
        platform_ = std::make_unique<Velmora::Platform>(std::move(options));
        RegisterCoffeeShopScenes(*platform_, COFFEE_ASSETS_DIR);
        platform_->scenes().LoadScene(0);
    }
    Velmora::Scene& scene() { return *platform_->scenes().activeScene(); }
    void Play(float seconds, bool autopilot) {
        Autopilot pilot;
        const float end = scene().time.time + seconds;
        while (scene().time.time < end) {
            if (autopilot) pilot.Step(scene());
            platform_->scenes().Frame(1.0f / 60.0f);
            clock_->Advance(1.0f / 60.0f);
            elapsed_ += 1.0 / 60.0;
        }
    }
    // Quits (which saves), lets `minutes` pass and starts the app again; plays the one frame that the window
    // shows first.
    void ComeBackAfter(double minutes) {
        platform_->ReportPause(true);
        elapsed_ += minutes * 60.0;
        Open();
        platform_->scenes().Frame(1.0f / 60.0f);
    }
    WelcomeBack& offer() { return *scene().FindObjectOfType<WelcomeBack>(true); }
    bool BannerShows() {
        for (const Velmora::Canvas* c : scene().FindObjectsOfType<Velmora::Canvas>())
            if (c->gameObject().name == "StartScreen") return c->enabled();
        return false;
    }
    std::int32_t Balance() {
        return scene().FindObjectOfType<Velmora::Currency::CurrencyManager>(true)->GetCurrency();
    }
    int Staff() { return static_cast<int>(scene().FindObjectOfType<StaffManager>(true)->workers.size()); }

    Velmora::Testing::TempDir dir_;
    std::unique_ptr<Velmora::Platform> platform_;
    Velmora::ManualClock* clock_ = nullptr;
    double elapsed_ = 0.0;
};

TEST_F(TimeAwayScene, ReturningPlayerCollectsWhatTheStaffEarnedOnce) {
    Play(600.0f, true);
    ASSERT_GE(Staff(), 1) << "the autopilot hires within ten minutes";
    EXPECT_FALSE(offer().IsOffering()) << "no time away in a first run";

    ComeBackAfter(120.0);
    ASSERT_TRUE(offer().IsOffering());
    EXPECT_TRUE(offer().panel->activeSelf());
    EXPECT_FALSE(BannerShows()) << "one message at a time, from the first frame on";
    const Velmora::Canvas& office =
        *scene().FindObjectOfType<OfficeUpgradeUI>(true)->GetComponent<Velmora::Canvas>();
    office.gameObject().SetActive(true); // the player came back standing in it
    Play(0.1f, false);
    EXPECT_FALSE(office.enabled()) << "the office waits for the welcome too";
    const std::int32_t before = Balance();
    const std::int32_t earned = offer().offer();
    EXPECT_GT(earned, 0);
    // A tap on the panel does nothing, not even walk the barista under it; one beside it collects.
    auto& input = scene().System<Velmora::InputSystem>();
    input.screenSize = scene().System<Velmora::UIScreen>().size = {1280.0f, 720.0f};
    const auto tap = [&](glm::vec2 at) {
        input.PointerDown(1, at);
        Play(0.05f, false);
        const bool walked = scene().FindObjectOfType<FreeJoystick>(true)->isHeld();
        input.PointerUp(1, at);
        return walked;
    };
    EXPECT_FALSE(tap({640.0f, 450.0f}));
    EXPECT_TRUE(offer().IsOffering());
    EXPECT_FALSE(tap({100.0f, 200.0f}));
    EXPECT_EQ(Balance(), before + earned);
    EXPECT_FALSE(offer().panel->activeSelf());
    EXPECT_FALSE(offer().IsOffering());
    Play(0.1f, false);
    EXPECT_TRUE(office.enabled());
    office.gameObject().SetActive(false);
    Play(0.1f, false);
    EXPECT_TRUE(BannerShows()) << "then the banner, until the player moves";

    ComeBackAfter(0.5);
    EXPECT_FALSE(offer().IsOffering()) << "collected once; half a minute away earns nothing";
}

TEST_F(TimeAwayScene, AnOfferNotCollectedIsMadeAgainNextTime) {
    Play(600.0f, true);
    // A quarter minute past the hour: whole minutes are counted, and the clock is off their boundaries.
    ComeBackAfter(60.25);
    ASSERT_TRUE(offer().IsOffering());
    const std::int32_t first = offer().offer();
    ComeBackAfter(60.25);
    ASSERT_TRUE(offer().IsOffering());
    EXPECT_EQ(offer().offer(), 2 * first) << "the time away still runs from the first save";
}

TEST_F(TimeAwayScene, AClockSetBackOrASavedTimeInTheFutureGivesNothingQuietly) {
    Play(600.0f, true);
    Velmora::Testing::LogCapture log;
    ComeBackAfter(-90.0); // the device's clock went back
    EXPECT_FALSE(offer().IsOffering());

    // A saved time far ahead of the clock.
    scene().FindObjectOfType<ShopClock>(true)->RestoreState(std::numeric_limits<std::int32_t>::max());
    offer().Offer();
    EXPECT_FALSE(offer().IsOffering());
    EXPECT_EQ(log.Count(Velmora::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Velmora::LogLevel::Warning), 0);
}

// Back from the background, a glance at another app is paid in at once with a toast; a real absence gets the
// panel. What was paid stays paid and saved: quitting and coming back offers it no second time.
TEST_F(TimeAwayScene, ComingBackFromTheBackgroundOffersOnlyAfterARealAbsence) {
    Play(600.0f, true);
    const std::int32_t before = Balance();
    platform_->ReportPause(true);
    clock_->Advance(2.0 * 60.0);
    platform_->ReportPause(false);
    EXPECT_FALSE(offer().IsOffering());
    EXPECT_FALSE(offer().panel->activeSelf());
    const std::int32_t paid = offer().collected();
    EXPECT_GT(paid, 0);
    EXPECT_EQ(Balance(), before + paid);
    ASSERT_FALSE(platform_->notices().shown().empty());
    EXPECT_NE(platform_->notices().shown().back().text.find("while you were away"), std::string::npos);

    ComeBackAfter(0.5);
    EXPECT_FALSE(offer().IsOffering()) << "paid once";
    EXPECT_EQ(Balance(), before + paid) << "and saved";

    platform_->ReportPause(true);
    clock_->Advance(30.0 * 60.0);
    platform_->ReportPause(false);
    ASSERT_TRUE(offer().IsOffering());
    EXPECT_TRUE(offer().panel->activeSelf());
}

} // namespace
