/*
 * Runs the real shop on a headless platform and compares the clips its audio records with what
 * happened in play. Play moves the game forward frame by frame, letting the autopilot act before
 * each frame or leaving the shop alone, and the tests then read the recorded list for names,
 * pitches and order. The list builds up over a whole run, so a test that needs the sounds of one
 * action clears it first.
 */
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/Currency/CurrencyManager.h"
#include "game/autopilot/Autopilot.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/scene/CoffeeShopScenes.h"
#include "kit/RealShop.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The real shop with the recording audio of a headless platform.
struct ShopRun {
    explicit ShopRun(const fs::path& dataDir) { platform = OpenRealShop(dataDir); }
    Velmora::Scene& scene() { return *platform->scenes().activeScene(); }
    std::vector<Velmora::RecordingAudio::Played>& played() {
        return static_cast<Velmora::RecordingAudio&>(platform->audio()).played;
    }
    void Play(float seconds, bool autopilotOn = true) {
        // The fraction of a frame is cut off: 0.5 s gives 30 steps of 1/60 s, and anything shorter
        // than 1/60 s gives none.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (autopilotOn) autopilot.Step(scene());
            platform->scenes().Frame(1.0f / 60.0f);
        }
    }
    std::set<std::string> Clips() {
        std::set<std::string> names;
        for (const auto& p : played())
            names.insert(p.clip);
        return names;
    }
    std::unique_ptr<Velmora::Platform> platform;
    Autopilot autopilot;
};

TEST(ShopSounds, FourMinutesOfPlaySoundEveryStepOfTheShop) {
    Velmora::Testing::TempDir dir;
    ShopRun run(dir.path());
    run.Play(240.0f);
    const std::set<std::string> clips = run.Clips();
    for (const char* clip :
         {"pickup", "drop", "brew", "money", "tick", "unlock", "car_arrive", "car_leave", "angry"})
        EXPECT_TRUE(clips.count(clip)) << clip;

    // A carried stack climbs in pitch; a pile of many bills is a rising run of coins.
    const auto& played = run.played();
    EXPECT_TRUE(std::any_of(played.begin(), played.end(),
                            [](const auto& p) { return p.clip == "pickup" && p.pitch > 1.1f; }));
    std::size_t longestRun = 0, length = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        if (played[i].clip != "money") continue;
        // Only neighbours in the record count: money at pitch 1.0, 1.1, 1.2 makes a run of 3,
        // while another clip in between, or a pitch that doesn't rise, starts again at 1.
        const bool rises = i > 0 && played[i - 1].clip == "money" && played[i].pitch > played[i - 1].pitch;
        length = rises ? length + 1 : 1;
        longestRun = std::max(longestRun, length);
    }
    EXPECT_GE(longestRun, 3u);
    EXPECT_LE(longestRun, 8u);
}

TEST(ShopSounds, AShopRestoredFromItsSaveStartsQuiet) {
    Velmora::Testing::TempDir dir;
    {
        ShopRun first(dir.path());
        first.Play(240.0f);
        // Without an unlock in the first run there would be little progress to restore, and
        // silence in the second would prove nothing.
        ASSERT_TRUE(first.Clips().count("unlock"));
        first.platform->ReportPause(true);
    }
    ShopRun second(dir.path());
    second.Play(0.5f, false); // nobody touches the joystick: the shop stands still
    for (const auto& p : second.played())
        ADD_FAILURE() << "heard " << p.clip << " while the save was applied";
}

TEST(ShopSounds, EachKindOfSpendingHasItsOwnSound) {
    Velmora::Testing::TempDir dir;
    ShopRun run(dir.path());
    run.Play(1.0f);
    auto& currency = *run.scene().FindObjectOfType<Velmora::Currency::CurrencyManager>(true);
    auto* hr = run.scene().FindObjectOfType<OfficeHRUI>(true);
    auto* office = run.scene().FindObjectOfType<OfficeUpgradeUI>(true);
    ASSERT_TRUE(hr && office);
    currency.AddCurrency(100000);
    run.Play(1.0f, false);
    // Returns the clips of one action in order, repeats included, so the comparisons below also
    // fail on an extra or doubled sound. The 6 frames after the action leave time for sounds that
    // are played from an update.
    const auto after = [&](const std::function<void()>& act) {
        run.played().clear();
        act();
        run.Play(0.1f, false);
        std::vector<std::string> names;
        for (const auto& p : run.played())
            names.push_back(p.clip);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(after([&] { hr->UpgradeCount(); }), Names{"hire"});
    EXPECT_EQ(after([&] { office->UpgradeSpeed(); }), Names{"upgrade"});
    EXPECT_EQ(after([&] { hr->UpgradeSpeed(); }), Names{"upgrade"});
    EXPECT_EQ(after([&] { currency.AddCurrency(-50); }), Names{"purchase"}) << "a cosmetic, say";
}

} // namespace
