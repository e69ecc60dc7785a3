/*
 * Checks the upgrade card and the price and value tracks behind it, without running a shop. The
 * card tests push a level's price, index and flags through UpdateUI and read back the dots, text,
 * icon and button. The track tests call Upgrade, CutToInt and StaffManager's spawn point check
 * directly, with the stress on the ends of each range. A track's index is the number of purchases
 * made, which is also how many dots the card lights.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/StaffManager.h"
#include "game/progression/Upgrade.h"
#include "game/progression/UpgradeCardUI.h"
#include "kit/StaffKit.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <limits>

namespace {

// These must equal the colours StaffKit::MakeCard gives a card exactly, as Lit compares them
// without a tolerance.
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 kLit{0.2f, 0.8f, 0.3f, 1.0f};

class UpgradeCardTest : public Velmora::Testing::SceneFixture {
protected:
    UpgradeCardUI& Card(int dots) { return StaffKit::MakeCard(scene(), Make("Panel").transform(), dots); }
    static int Lit(const UpgradeCardUI& card) {
        int n = 0;
        for (const auto& dot : card.dots)
            n += dot->color == kLit ? 1 : 0;
        return n;
    }
};

TEST_F(UpgradeCardTest, ShowsDotsPriceAndButtonForEachKindOfLevel) {
    // Maxed wins over locked, and locked wins over the price: "maxed and locked" reads MAX, while
    // "locked though affordable" reads LOCKED. The button needs the level to be available,
    // affordable and not maxed all at once.
    const struct {
        const char* name;
        std::int32_t price, index;
        bool available, enough, maxed;
        int lit;
        const char* text;
        bool interactable;
    } cases[] = {
        {"level 0, affordable", 120, 0, true, true, false, 0, "120", true},
        {"level 0, too dear", 120, 0, true, false, false, 0, "120", false},
        {"level 1", 300, 1, true, true, false, 1, "300", true},
        {"locked though affordable", 300, 1, false, true, false, 1, "LOCKED", false},
        {"maxed, whatever the balance", 0, 3, true, true, true, 3, "MAX", false},
        {"maxed and locked", 0, 3, false, false, true, 3, "MAX", false},
        {"short form", 1500, 2, true, true, false, 2, "1.5K", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new card for each case, since lit dots stay lit and would carry over into the next
        // count.
        UpgradeCardUI& card = Card(3);
        card.UpdateUI(c.price, c.index, c.available, c.enough, c.maxed);
        EXPECT_EQ(Lit(card), c.lit);
        EXPECT_EQ(card.priceText->text, c.text);
        EXPECT_EQ(card.currencyIcon->activeSelf(), !c.maxed && c.available) << "the icon beside prices only";
        EXPECT_EQ(card.purchaseButton->interactable, c.interactable);
    }
}

TEST_F(UpgradeCardTest, DotsAreNeverTurnedBack) {
    UpgradeCardUI& card = Card(3);
    card.UpdateUI(10, 2, true, true, false);
    // Index 2 lights dots 0 and 1. The later call with 1 must leave both lit, and dot 2 was not
    // reached by either.
    card.UpdateIndicatorDots(1);
    EXPECT_EQ(Lit(card), 2);
    EXPECT_EQ(card.dots[2]->color, kGrey);
}

// Mend: a card with fewer dots than levels colours what it has and reads nothing past its dots.
TEST_F(UpgradeCardTest, ACardWithFewerDotsThanLevelsColoursAllItHas) {
    for (int dots : {0, 1, 2}) {
        SCOPED_TRACE(dots);
        UpgradeCardUI& card = Card(dots);
        // Index 5 is beyond every dot count tried here, including a card with no dots at all.
        card.UpdateUI(0, 5, true, true, true);
        EXPECT_EQ(Lit(card), dots);
        EXPECT_EQ(card.priceText->text, "MAX");
        // A negative index lights nothing and the largest int32 stops at the last dot, so the
        // count is the same after both.
        card.UpdateIndicatorDots(-4);
        card.UpdateIndicatorDots(std::numeric_limits<std::int32_t>::max());
        EXPECT_EQ(Lit(card), dots);
    }
}

TEST(UpgradeTrack, PricesValuesAndAvailability) {
    // Values are one longer than prices: values[i] applies after i purchases, so 1.0 is the
    // starting value and 3.5 follows the second purchase.
    Upgrade track{{}, {10, 25}, {1.0f, 2.0f, 3.5f}, {}};
    EXPECT_EQ(track.PurchaseCount(), 2);
    EXPECT_EQ(track.PriceAt(0), 10);
    EXPECT_EQ(track.PriceAt(1), 25);
    EXPECT_EQ(track.PriceAt(2), 0) << "maxed";
    EXPECT_TRUE(track.IsMaxed(2));
    EXPECT_FLOAT_EQ(track.ValueAt(2), 3.5f);
    EXPECT_FLOAT_EQ(track.ValueAt(9), 3.5f) << "held at the top";
    EXPECT_TRUE(track.IsAvailable(0)) << "no required spots at all";
    // An entry that refers to no spot counts as no requirement; it does not lock the level.
    track.requiredUnlocks.resize(1); // an empty entry
    EXPECT_TRUE(track.IsAvailable(0));
    EXPECT_TRUE(track.IsAvailable(1)) << "past the list";
}

// Mend: float-to-int steps saturate instead of overflowing.
TEST(UpgradeTrack, CuttingToAWholeNumberGoesTowardZeroAndSaturates) {
    const float inf = std::numeric_limits<float>::infinity();
    // Casting an out-of-range float to int is undefined in C++, so the range has to be checked
    // first. The int32 maximum has no exact float and rounds up to 2147483648, so that value must
    // already count as too large, while -2147483648 is exact and fits.
    const struct {
        float value;
        std::int32_t expected;
    } cases[] = {
        {3.9f, 3},
        {-3.9f, -3},
        {0.0f, 0},
        {2147483520.0f, 2147483520}, // the largest float below 2^31
        {2147483648.0f, std::numeric_limits<std::int32_t>::max()},
        {1e20f, std::numeric_limits<std::int32_t>::max()},
        {inf, std::numeric_limits<std::int32_t>::max()},
        {-2147483648.0f, std::numeric_limits<std::int32_t>::min()},
        {-inf, std::numeric_limits<std::int32_t>::min()},
        {std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CutToInt(c.value), c.expected);
    }
}

// Mend: tracks whose values are not finite or do not match their prices are rejected with a reason.
TEST(UpgradeTrack, CheckRejectsTracksThatCannotBeUsed) {
    // Expected texts are matched as parts of the message, so they pin the index and the counts but
    // not the full wording. The value count must be prices + 1: two prices need 3 values, and no
    // prices still need 1.
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::vector<std::int32_t> prices;
        std::vector<float> values;
        const char* problem; // null: accepted
    } cases[] = {
        {"fine", {10, 20}, {1, 2, 3}, nullptr},
        {"no purchases, one value", {}, {1}, nullptr},
        {"one value short", {10, 20}, {1, 2}, "expected 3 values for 2 prices"},
        {"one value too many", {10}, {1, 2, 3}, "expected 2 values for 1 prices"},
        {"no values", {}, {}, "expected 1 values"},
        {"not a number", {10}, {1, nan}, "values[1] is not a finite number"},
        {"infinite", {10}, {std::numeric_limits<float>::infinity(), 1}, "values[0] is not a finite"},
        {"negative price", {10, -5}, {1, 2, 3}, "prices[1] is negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problem = Upgrade::CheckTrack(c.prices, c.values);
        // An empty result means the track was accepted; otherwise it holds the reason.
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
    // Here a true result is a problem, not a pass: zero spawn points are refused and one is
    // enough.
    EXPECT_TRUE(StaffManager::CheckSpawnPoints(0));
    EXPECT_FALSE(StaffManager::CheckSpawnPoints(1));
}

} // namespace
