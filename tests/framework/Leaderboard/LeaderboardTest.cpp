/*
 * Builds a leaderboard panel in a scene, plays the player's climb and checks the rows, the stored
 * rank and the content loader. Preferences are set first, then Build creates the records manager
 * and panel, and one frame draws the rows around the player's rank. ToggleLeaderboard shows the
 * panel after a delay and, with its second argument true, scrolls the list and gives the player a
 * new rank: the old one minus the drawn change plus 4, but at least 1. Row positions on the canvas
 * are read after a layout rebuild.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/Leaderboard/LeaderboardData.h"
#include "framework/Leaderboard/LeaderboardManager.h"
#include "framework/Leaderboard/LeaderboardPanel.h"
#include "framework/Leaderboard/LeaderboardScore.h"
#include "framework/Leaderboard/LeaderboardUI.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Utilities/DataReader.h"
#include "support/SceneFixture.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

using namespace Velmora;
using namespace Velmora::Leaderboard;

namespace {

// Ranges are half open, so a call such as (100, 101, 6, 7) fixes the initial rank at 100 and the
// change at 6 and leaves no chance in either.
LeaderboardContent Content(int initialMin, int initialMax, int changeMin, int changeMax) {
    LeaderboardContent c;
    c.names = {"Ari", "Bea", "Caius", "Dara", "Emeric", "Fenna", "Goran", "Hala"};
    c.flags = {{"NL", {1, 0.5f, 0, 1}}, {"FR", {0, 0, 1, 1}}, {"IT", {0, 1, 0, 1}}};
    c.initialRank = {initialMin, initialMax};
    c.rankChange = {changeMin, changeMax};
    return c;
}

class LeaderboardTest : public Testing::SceneFixture {
protected:
    // Filled by Build; the row helpers below follow its pointers, so Build has to run first.
    LeaderboardPanel board;

    // A shop's records manager and the board, built as a scene load builds them; the board draws in Start.
    void Build(const LeaderboardContent& content) {
        auto guard = scene().DeferAwake();
        scene().CreateObject("records").AddComponent<Managers::PlayerRecordsManager>();
        GameObject& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>().referenceResolution = {1280.0f, 720.0f};
        canvas.AddComponent<RectTransform>();
        board = BuildLeaderboardPanel(scene(), canvas.transform(), content);
    }
    RectTransform& ContentRect() { return *board.view->scrollRect->content; }
    // Each row as "#rank name" (the player's row marked with *), top to bottom.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (Transform* child : ContentRect().transform().children()) {
            auto* row = child->GetComponent<LeaderboardScore>();
            const bool player = row == board.view->playerScoreRow.Get();
            out.push_back(row->rankText->text + (player ? " *" + row->nameText->text : ""));
        }
        return out;
    }
    Preferences& prefs() { return platform().preferences(); }
};

TEST_F(LeaderboardTest, AFreshPlayerStandsAtTheInitialRankAmongGeneratedRows) {
    Build(Content(100, 101, 6, 7));
    Frames(1);
    // The first row is 100 - 6 = 94; two more rows follow the player.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#94", "#95", "#96", "#97", "#98", "#99", "#100 *you", "#101",
                                                "#102"}));
    std::set<std::string> names, codes;
    for (Transform* child : ContentRect().transform().children()) {
        auto* row = child->GetComponent<LeaderboardScore>();
        if (row == board.view->playerScoreRow.Get()) {
            EXPECT_FALSE(row->flagImage->enabled()); // the player has no flag
            continue;
        }
        names.insert(row->nameText->text);
        codes.insert(row->flagLabel->text);
        EXPECT_TRUE(row->flagImage->enabled());
    }
    const auto content = Content(0, 0, 0, 0);
    for (const auto& n : names)
        EXPECT_NE(std::find(content.names.begin(), content.names.end(), n), content.names.end()) << n;
    // The set drops duplicates, so a repeated name would leave fewer than eight.
    EXPECT_EQ(names.size(), 8u) << "eight names for eight rows: none twice";
    EXPECT_FALSE(prefs().HasKey("player_rank")); // drawing alone stores nothing
}

TEST_F(LeaderboardTest, TheClimbMovesThePlayerUpByTheDrawnChangeAndKeepsTheRecords) {
    // A stored rank takes the place of the initial range, so 900 to 1000 has no effect.
    prefs().SetInt("player_rank", 50);
    prefs().SetString("player_name", "Ada");
    prefs().SetInt("player_score", 42);
    Build(Content(900, 1000, 10, 11));
    Frames(1);
    EXPECT_EQ(board.manager->randomChangeAmount, 10);
    board.manager->ToggleLeaderboard(true, true);
    Seconds(1.0f);
    ASSERT_TRUE(board.panel->activeSelf());
    Seconds(1.05f); // past the scroll delay: the climb has begun
    // canvasRect depends on the layout, so it is rebuilt before each reading; otherwise both
    // readings could be equally stale and agree by accident.
    LayoutRebuilder::RebuildAll(scene());
    RectTransform& player = *board.view->playerScoreRow->GetComponent<RectTransform>();
    const glm::vec2 still = player.canvasRect().min;
    EXPECT_GT(ContentRect().anchoredPosition.y, 1.0f);
    Frames(10);
    LayoutRebuilder::RebuildAll(scene());
    EXPECT_EQ(player.canvasRect().min, still); // the player's row stays put while the list moves
    // ...over rows of another colour, so the two never read as one.
    const auto* passed = board.view->GetLeaderboardRow(0);
    ASSERT_TRUE(passed && passed->background && board.view->playerScoreRow->background);
    EXPECT_NE(board.view->playerScoreRow->background->color, passed->background->color);
    Seconds(5.0f);
    LayoutRebuilder::RebuildAll(scene());
    EXPECT_LE(ContentRect().anchoredPosition.y, 1.0f);
    std::vector<std::string> rows = Rows();
    // Only the seven rows from the top are compared; the player ends in fifth place among them.
    rows.resize(7);
    // 50 - 10 + 4 = 44. The two rows below it have moved down by one rank, from 44 and 45 to 45
    // and 46.
    EXPECT_EQ(rows, (std::vector<std::string>{"#40", "#41", "#42", "#43", "#44 *Ada", "#45", "#46"}));
    EXPECT_EQ(board.view->playerScoreRow->scoreText->text, "42");
    EXPECT_NEAR(player.canvasRect().min.y, still.y, 1.0f); // settled where it stood
    EXPECT_EQ(prefs().GetInt("player_rank"), 44);
    EXPECT_EQ(prefs().GetString("player_name"), "Ada");
    EXPECT_EQ(prefs().GetInt("player_score"), 42);

    board.manager->DrawLeaderboard(); // the next drawing starts from the stored rank
    EXPECT_EQ(board.manager->currentPlayerRank, 44);
}

TEST_F(LeaderboardTest, RankChangesTooSmallForTheRepositioningClampToTheRowsThatExist) {
    struct Case {
        int change;
        std::vector<std::string> settled;
    };
    // The new rank is 20 minus the change plus 4: 24, 22 and 21. The player's row goes to fifth
    // place, or to the last one when there are fewer rows, as with the three rows of change 0.
    for (const Case& c : {
             Case{0, {"#21", "#22", "#24 *you"}},
             Case{2, {"#18", "#19", "#21", "#22", "#22 *you"}},
             Case{3, {"#17", "#18", "#19", "#21", "#21 *you", "#23"}},
         }) {
        SCOPED_TRACE(c.change);
        // Each case gets a scene of its own; the rank is stored after that and before Build, since
        // the drawing reads it.
        NewScene();
        prefs().SetInt("player_rank", 20);
        Build(Content(0, 1, c.change, c.change + 1));
        Frames(1);
        if (c.change == 0) {
            EXPECT_EQ(Rows().front(), "#20 *you"); // nothing above: the player's row is first
        }
        // Captured per case and only after the first drawing, so the count covers the toggle and
        // the climb.
        Testing::LogCapture log;
        board.manager->ToggleLeaderboard(true, true);
        Seconds(3.0f);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(Rows(), c.settled);
    }
}

TEST_F(LeaderboardTest, ToggleWithoutDrawingJumpsToThePlayerAndHidesAfterTheDelay) {
    prefs().SetInt("player_rank", 30);
    Build(Content(0, 1, 8, 9));
    Frames(1);
    board.manager->ToggleLeaderboard(true, false);
    // The two waits bracket the delay: still hidden at 0.9 s, shown at 1.1 s.
    Seconds(0.9f);
    EXPECT_FALSE(board.panel->activeSelf());
    Seconds(0.2f);
    ASSERT_TRUE(board.panel->activeSelf());
    // The player's row (the ninth) sits at the fifth place of the view: eight rows of 56 + 8 up, less four.
    EXPECT_NEAR(ContentRect().anchoredPosition.y, 4.0f * 64.0f, 0.01f);
    Seconds(3.0f);
    // The default of -1 tells a missing key apart from an unchanged rank.
    EXPECT_EQ(prefs().GetInt("player_rank", -1), 30); // no climb
    board.manager->ToggleLeaderboard(false, false);
    Seconds(1.1f);
    EXPECT_FALSE(board.panel->activeSelf());
}

TEST_F(LeaderboardTest, NoRankBelowFirstPlaceIsShownBeforeOrAfterTheClimb) {
    struct Case {
        int stored; // the player's stored rank
        int change;
        std::vector<std::string> drawn, settled;
    };
    // For 5 the first row would be 5 - 6 = -1 and is held at 1; the climb ends at 5 - 6 + 4 = 3,
    // and the rows that were 3 and 4 become 4 and 5. For 1000 nothing is held back, and it ends at
    // 998.
    for (const Case& c : {
             Case{1, 6, {"#1 *you", "#2", "#3"}, {"#1 *you", "#2", "#3"}},
             Case{2, 6, {"#1", "#2 *you", "#3", "#4"}, {"#1 *you", "#2", "#3", "#4"}},
             Case{5,
                  6,
                  {"#1", "#2", "#3", "#4", "#5 *you", "#6", "#7"},
                  {"#1", "#2", "#3 *you", "#4", "#5", "#6", "#7"}},
             Case{
                 -4, 6, {"#1 *you", "#2", "#3"}, {"#1 *you", "#2", "#3"}}, // stored before ranks were clamped
             Case{1000,
                  6,
                  {"#994", "#995", "#996", "#997", "#998", "#999", "#1000 *you", "#1001", "#1002"},
                  {"#994", "#995", "#996", "#997", "#998 *you", "#999", "#1000", "#1001", "#1002"}},
         }) {
        SCOPED_TRACE(c.stored);
        NewScene();
        prefs().SetInt("player_rank", c.stored);
        Build(Content(0, 1, c.change, c.change + 1));
        Frames(1);
        EXPECT_EQ(Rows(), c.drawn);
        board.manager->ToggleLeaderboard(true, true);
        Seconds(8.0f);
        EXPECT_EQ(Rows(), c.settled);
        // The stored value is held to first place as well, not just the label.
        EXPECT_GE(prefs().GetInt("player_rank"), 1);
    }
}

TEST_F(LeaderboardTest, GeneratedRowsAreScoredByRankAroundThePlayersEarnings) {
    prefs().SetInt("player_rank", 50);
    prefs().SetInt("player_score", 1200);
    Build(Content(0, 1, 10, 11));
    Frames(1);
    auto scores = [&] {
        std::vector<std::pair<int, int>> out; // (rank, score) top to bottom
        for (Transform* child : ContentRect().transform().children()) {
            const auto* row = child->GetComponent<LeaderboardScore>();
            out.emplace_back(row->currentRank, row->score());
        }
        return out;
    };
    // A higher place must score strictly more. Neighbours with equal ranks are passed over, as no
    // order is asked of them.
    auto ordered = [](const std::vector<std::pair<int, int>>& rows) {
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i - 1].first < rows[i].first && rows[i - 1].second <= rows[i].second) return false;
        return true;
    };
    const auto drawn = scores();
    EXPECT_TRUE(ordered(drawn));
    EXPECT_EQ(drawn.front(), (std::pair{40, 1500})); // 1200 x 50 / 40
    // 60000 / 52 is about 1153.8, and the fraction is dropped.
    EXPECT_EQ(drawn.back(), (std::pair{52, 1153}));
    EXPECT_EQ(board.view->GetLeaderboardRow(0)->scoreText->text, "1,500")
        << "every digit, as the rows differ by few";
    board.manager->ToggleLeaderboard(true, true);
    Seconds(8.0f);
    auto settled = scores();
    settled.resize(7);
    EXPECT_TRUE(ordered(settled)); // the rows the player passed now score below it
    // The climb changes the rank but not the earnings, so rank 44 now carries the player's 1200.
    EXPECT_EQ(settled[4], (std::pair{44, 1200}));

    struct Case {
        int rank, playerRank, playerScore, expected;
    };
    // With no earnings the score is the distance in ranks, 1000 - 1 = 999, held at 0 from below.
    // Otherwise it is score x player rank / rank; in the last two cases the product is
    // 4,000,000,000, beyond a 32-bit int before the division, so it has to be formed in a wider
    // type.
    for (const Case& c : {
             Case{1, 1000, 0, 999},                    // a fresh player: one more per place above
             Case{1001, 1000, 0, 0},                   // ...and nobody below it has less than nothing
             Case{1, 2, 2'000'000'000, 2'147'483'647}, // saturated, not wrapped
             Case{3, 2, 2'000'000'000, 1'333'333'333},
         })
        EXPECT_EQ(LeaderboardScore::ScoreForRank(c.rank, c.playerRank, c.playerScore), c.expected)
            << c.rank << " around " << c.playerRank;
}

TEST_F(LeaderboardTest, AClimbPastTheTopStopsAtFirstPlace) {
    prefs().SetInt("player_rank", 2);
    Build(Content(0, 1, 10, 11)); // 2 - 10 + 4 would be -4
    Frames(1);
    board.manager->ToggleLeaderboard(true, true);
    Seconds(8.0f);
    EXPECT_EQ(prefs().GetInt("player_rank"), 1);
    EXPECT_EQ(board.view->playerScoreRow->rankText->text, "#1");
}

TEST(LeaderboardContentTest, EmptyNameOrFlagListsAndBadRangesAreRejectedWhenLoaded) {
    // Each case replaces a single key in a copy of this board, so the message can be matched to
    // that key.
    const auto good = nlohmann::json::parse(R"({"names": ["A"], "flags": [{"code": "NL", "color": "#ff0000"}],
                                                "initialRank": [100, 200], "rankChange": [6, 15]})");
    struct Case {
        const char* key;
        nlohmann::json value;
        const char* expected;
    };
    for (const Case& c : {
             Case{"names", nlohmann::json::array(), "/names: expected 1 to 10000 elements, got 0"},
             Case{"flags", nlohmann::json::array(), "/flags: expected 1 to 1000 elements, got 0"},
             Case{"flags", nlohmann::json::parse(R"([{"code": "NL", "color": [1, 0, 0]}])"),
                  "/flags/0/color: expected a colour"},
             Case{"initialRank", {5, 2}, "/initialRank: expected a range [min, max) with min <= max"},
             Case{"initialRank",
                  {0, 2},
                  "/initialRank/0: expected a whole number from 1 to 1000000000, got 0"},
             Case{"rankChange", {-1, 3}, "/rankChange/0: expected a whole number from 0 to 1000, got -1"},
         }) {
        auto json = good;
        json[c.key] = c.value;
        try {
            LeaderboardContent::FromJson(json, "board.json");
            ADD_FAILURE() << "accepted " << json.dump();
        } catch (const Velmora::Utilities::DataError& e) {
            // The file name must stand directly before the JSON path; the text around them is not
            // fixed.
            EXPECT_NE(std::string(e.what()).find(std::string("board.json: ") + c.expected), std::string::npos)
                << e.what();
        }
    }
    // The path is built from __FILE__, so the test needs the source tree at the place where it was
    // compiled.
    const auto shipped = LeaderboardContent::Load(std::filesystem::path(__FILE__).parent_path() /
                                                  "../../../assets/leaderboard/board.json");
    EXPECT_FALSE(shipped.names.empty());
    // The climb ends at the old rank minus the change plus 4, so a change below 4 would leave the
    // player lower than before: 20 - 3 + 4 = 21.
    EXPECT_GE(shipped.rankChange.minRankChange, 4); // the climb goes up, and fills the view
}

TEST_F(LeaderboardTest, ADrawingWithEmptyListsStopsWithAnError) {
    auto content = Content(10, 11, 3, 4);
    // Clearing the list here goes around the loader's checks, so the drawing itself has to notice
    // it.
    content.names.clear();
    Testing::LogCapture log;
    Build(content);
    Frames(1);
    EXPECT_TRUE(log.Contains("has no names"));
}

} // namespace
