/*
 * Checks the player's name, rank, score and version as records kept in the preferences. Values are
 * set through the manager and read back through it, through a new manager after a restart, or
 * straight from the preferences to prove which key was used. Missing records give defaults, and
 * adding to the score stops at the limits of int.
 */
#include "framework/Managers/PlayerRecordsManager.h"

#include "support/SceneFixture.h"

#include <limits>

using namespace Velmora;
using Velmora::Managers::PlayerRecordsManager;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class PlayerRecordsManagerTest : public Testing::SceneFixture {
protected:
    // The base fixture is constructed before this member, so Make can already be used here.
    PlayerRecordsManager* records = &Make("records").AddComponent<PlayerRecordsManager>();
    Preferences& prefs() { return platform().preferences(); }
};

TEST_F(PlayerRecordsManagerTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(records->GetName(), "you");
    EXPECT_EQ(records->GetSavedScore(), 0);
    // The argument is the fallback for a missing rank; once 7 is stored, the same call returns 7.
    EXPECT_EQ(records->GetRank(42), 42);
    EXPECT_EQ(records->GetSavedVersion(), "");
    EXPECT_FALSE(records->HasSavedVersion());
}

TEST_F(PlayerRecordsManagerTest, RecordsSurviveARestart) {
    records->SetName("Ada");
    records->SetRank(7);
    EXPECT_EQ(records->SetVersion("1.2"), "1.2");
    EXPECT_EQ(records->AddScore(5), 5);
    EXPECT_EQ(records->AddScore(5), 10);

    Restart();
    // The pointer is moved to a component of the restarted scene, so the reads below depend on the
    // preferences alone.
    records = &Make("records").AddComponent<PlayerRecordsManager>();
    EXPECT_EQ(records->GetName(), "Ada");
    EXPECT_EQ(records->GetRank(42), 7);
    EXPECT_TRUE(records->HasSavedVersion());
    EXPECT_EQ(records->GetSavedVersion(), "1.2");
    EXPECT_EQ(records->GetSavedScore(), 10);
}

TEST_F(PlayerRecordsManagerTest, SceneSetKeysAndDefaultNameAreTheOnesUsed) {
    records->playerNamePref = "n";
    records->playerRankPref = "r";
    records->playerScorePref = "s";
    records->currentVersionPref = "v";
    records->defaultPlayerName = "barista";
    EXPECT_EQ(records->GetName(), "barista");
    records->SetName("Ada");
    records->SetRank(3);
    records->AddScore(4);
    records->SetVersion("2.0");
    EXPECT_EQ(prefs().GetString("n"), "Ada");
    EXPECT_EQ(prefs().GetInt("r"), 3);
    EXPECT_EQ(prefs().GetInt("s"), 4);
    EXPECT_EQ(prefs().GetString("v"), "2.0");
    // Writing under the chosen keys must leave the default ones untouched.
    for (const char* key : {"player_name", "player_rank", "player_score", "current_version"})
        EXPECT_FALSE(prefs().HasKey(key)) << key;
}

TEST_F(PlayerRecordsManagerTest, AddScoreSaturatesAtThe32BitLimits) {
    struct Case {
        int stored, added, total;
    };
    // A sum past either end is held there: kMax - 1 plus 5 gives kMax, and kMin + 1 minus 5 gives
    // kMin. Values of opposite sign cannot overflow, so kMax plus kMin must be exactly -1.
    for (const Case& c : {Case{kMax - 1, 5, kMax}, Case{kMax, kMax, kMax}, Case{kMin + 1, -5, kMin},
                          Case{kMin, kMin, kMin}, Case{kMax, kMin, -1}, Case{10, -3, 7}}) {
        prefs().SetInt("player_score", c.stored);
        EXPECT_EQ(records->AddScore(c.added), c.total) << c.stored << " + " << c.added;
        EXPECT_EQ(records->GetSavedScore(), c.total);
    }
}

TEST_F(PlayerRecordsManagerTest, AScoreOfTheWrongKindCountsAsAbsent) {
    // Text under the score's key reads as 0, so adding 5 starts from 0 and gives 5.
    prefs().SetString("player_score", "lots");
    EXPECT_EQ(records->GetSavedScore(), 0);
    EXPECT_EQ(records->AddScore(5), 5);
}

} // namespace
