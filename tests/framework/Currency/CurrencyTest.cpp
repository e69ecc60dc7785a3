/*
 * Follows a balance from the manager that holds it, through the event announcing old and new
 * values, to the text that counts towards it on screen. The fixture wires these together before
 * any of them wakes, because a fresh game grants its opening amount at the start while a restored
 * one must not. Separate tests check the money formats, the clamping at the 32-bit limits and the
 * save key, without a scene.
 */
#include "engine/ui/Text.h"
#include "framework/Currency/CurrencyDisplay.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Currency/MoneyFormat.h"
#include "framework/Saving/StateAccess.h"
#include "support/SceneFixture.h"

#include <limits>

namespace {

using Velmora::Currency::CurrencyDisplay;
using Velmora::Currency::CurrencyManager;
using Velmora::Testing::EventWatcher;
using Velmora::Testing::LogCapture;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class CurrencyTest : public Velmora::Testing::SceneFixture {
protected:
    // The player with its balance and the HUD text counting it; `restored` is handed over as a save would.
    void Build(std::int32_t initial, const Velmora::Serialization::StateValue* restored = nullptr) {
        // Awake is held back until this guard goes at the end of Build. By then the opening
        // amount, the references and the restored state are all in place.
        auto build = scene().DeferAwake();
        manager = &Make("Player").AddComponent<CurrencyManager>();
        manager->initialCurrency = initial;
        text = &Make("CurrencyText").AddComponent<Velmora::Text>();
        display = &Make("Display").AddComponent<CurrencyDisplay>();
        display->currencyManager = manager;
        display->currencyText = text;
        // Subscribed while Awake is still held back, so that the opening grant is recorded too.
        watcher = std::make_unique<EventWatcher<std::int32_t, std::int32_t>>(manager->onCurrencyUpdated);
        if (restored) manager->RestoreState(*restored);
    }
    // Works for amounts below 1000 only: stoi stops at the first character that is not a digit, so
    // "1.2K" would read as 1.
    int Shown() const { return std::stoi(text->text); }

    CurrencyManager* manager = nullptr;
    CurrencyDisplay* display = nullptr;
    Velmora::Text* text = nullptr;
    std::unique_ptr<EventWatcher<std::int32_t, std::int32_t>> watcher;
};

TEST_F(CurrencyTest, FreshGameGrantsInitialAndCountsUpOverOneAndAHalfSeconds) {
    Build(50);
    Frames(1);
    EXPECT_EQ(manager->GetCurrency(), 50);
    ASSERT_EQ(watcher->count(), 1u);
    EXPECT_EQ(watcher->calls[0], std::make_tuple(0, 50));
    // Halfway through the 1.5 second count the text must lie strictly between the ends. The next
    // wait brings the total to 1.55 seconds, just past the end.
    Seconds(0.75f);
    EXPECT_GT(Shown(), 0);
    EXPECT_LT(Shown(), 50);
    Seconds(0.8f);
    EXPECT_EQ(text->text, "50");
}

TEST_F(CurrencyTest, RestoredBalanceShowsAtOnceWithoutGrantOrAnnouncement) {
    const Velmora::Serialization::StateValue saved = std::int32_t{1200};
    Build(50, &saved);
    Frames(1);
    EXPECT_EQ(manager->GetCurrency(), 1200);
    EXPECT_TRUE(manager->stateRestored);
    EXPECT_EQ(watcher->count(), 0u);
    EXPECT_EQ(text->text, "1.2K");
    // Waiting longer than a full count shows that none was started late from zero.
    Seconds(2.0f);
    EXPECT_EQ(text->text, "1.2K");
    EXPECT_EQ(std::get<std::int32_t>(manager->CaptureState()), 1200);
}

TEST_F(CurrencyTest, PayingCountsDownAndZeroStillAnnounces) {
    Build(200);
    Seconds(2.0f);
    EXPECT_EQ(manager->AddCurrency(-150), 50);
    EXPECT_EQ(watcher->calls.back(), std::make_tuple(200, 50));
    Seconds(0.75f);
    EXPECT_GT(Shown(), 50);
    EXPECT_LT(Shown(), 200);
    Seconds(0.8f);
    EXPECT_EQ(text->text, "50");

    // A change of zero is not filtered out: listeners get the same value as old and new.
    EXPECT_EQ(manager->AddCurrency(0), 50);
    EXPECT_EQ(watcher->calls.back(), std::make_tuple(50, 50));
}

TEST_F(CurrencyTest, TwoQuickChangesEndOnTheSecondValue) {
    Build(0);
    Frames(1);
    manager->AddCurrency(100);
    // The count from 0 to 100 is still running when the second change arrives. The display must
    // turn towards 100 - 30 = 70, and the first count must not write its own end value later.
    Seconds(0.5f);
    manager->AddCurrency(-30);
    Seconds(2.0f);
    EXPECT_EQ(text->text, "70");
}

TEST_F(CurrencyTest, NegativeBalanceShowsWithMinusSign) {
    Build(0);
    Frames(1);
    manager->AddCurrency(-5);
    Seconds(2.0f);
    EXPECT_EQ(text->text, "-5");
}

// One short form for every amount of money on screen; cut, never rounded up past what there is.
TEST(MoneyFormat, ShortFormsCutToOneDecimal) {
    // Digits are cut, not rounded: 1,999 is 1.999 thousand and shows as 1.9K. A zero decimal is
    // left out, so 1,005 gives 1K, and from 100 units up there is no decimal, so 999,999 gives
    // 999K. T is the largest unit, which is why the 64-bit limits keep seven digits before it.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1'000, "1K"},
        {1'005, "1K"},
        {1'250, "1.2K"},
        {1'999, "1.9K"},
        {99'999, "99.9K"},
        {100'000, "100K"},
        {999'999, "999K"},
        {1'234'567, "1.2M"},
        {150'000'000, "150M"},
        {2'147'478'784, "2.1B"},
        {kMax, "2.1B"},
        {-5, "-5"},
        {-5'000, "-5K"},
        {kMin, "-2.1B"},
        {4'500'000'000'000, "4.5T"},
        {std::numeric_limits<std::int64_t>::max(), "9223372T"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372T"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(Velmora::Currency::FormatMoney(amount), text) << amount;
}

// The player's other choice: every digit, in groups of three.
TEST(MoneyFormat, FullFormGroupsEveryDigit) {
    using Velmora::Currency::NumberFormat;
    // The smallest 64-bit value has a magnitude one above the largest, so it cannot simply be
    // negated before its digits are grouped.
    const std::pair<std::int64_t, const char*> cases[] = {
        {999, "999"},
        {1'000, "1,000"},
        {1'234'567, "1,234,567"},
        {kMax, "2,147,483,647"},
        {-12'345, "-12,345"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(Velmora::Currency::FormatMoney(amount, NumberFormat::Full), text) << amount;
}

TEST(CurrencySaturation, BalanceStopsAtTheInt32Limits) {
    struct Case {
        std::int32_t balance;
        std::int64_t amount;
        std::int32_t expected;
    };
    // The amount is 64 bits wide, so clamping only after a plain 64-bit addition is not enough:
    // kMin plus the smallest 64-bit value would itself overflow. The row with kMax and that same
    // value crosses the whole range and must end at kMin.
    const Case cases[] = {
        {kMax - 5, 10, kMax},
        {kMax, kMax, kMax},
        {kMin + 5, -10, kMin},
        {kMin, std::numeric_limits<std::int64_t>::min(), kMin},
        {0, std::numeric_limits<std::int64_t>::max(), kMax},
        {kMax, std::numeric_limits<std::int64_t>::min(), kMin},
        {100, -30, 70},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyManager::SaturatingAdd(c.balance, c.amount), c.expected)
            << c.balance << " + " << c.amount;
}

TEST_F(CurrencyTest, AddCurrencySaturatesAndAnnouncesTheClampedValue) {
    // One below the limit plus 10 would be 9 too many; both the return value and the event must
    // carry the limit instead.
    Build(kMax - 1);
    Frames(1);
    EXPECT_EQ(manager->AddCurrency(10), kMax);
    EXPECT_EQ(watcher->calls.back(), std::make_tuple(kMax - 1, kMax));
}

TEST_F(CurrencyTest, DamagedRestoreIsReportedOnceAndNotApplied) {
    LogCapture log;
    const Velmora::Serialization::StateValue negative = std::int32_t{-40};
    Build(25, &negative);
    Frames(1);
    EXPECT_EQ(log.Count(Velmora::LogLevel::Warning), 1);
    EXPECT_FALSE(manager->stateRestored);
    EXPECT_EQ(manager->GetCurrency(), 25); // fresh-game grant instead

    // A value of the wrong kind throws, unlike the negative number above, which is logged and
    // ignored. Either way the balance is left as it was.
    const Velmora::Serialization::StateValue wrongKind =
        Velmora::Serialization::Record{"EntityUnlocker+SaveData", {}};
    EXPECT_THROW(manager->RestoreState(wrongKind), Velmora::Saving::StateError);
    EXPECT_EQ(manager->GetCurrency(), 25);
}

TEST(CurrencySaveKey, MatchesTheFullTypeName) {
    CurrencyManager manager;
    // The right side is derived from the class itself, so renaming the class or moving it to
    // another namespace fails here unless the key follows.
    EXPECT_EQ(manager.SaveKey(), Velmora::Saving::FullTypeName(typeid(manager)));
}

} // namespace
