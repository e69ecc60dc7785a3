/*
 * Builds a board of ranked rows around the player and animates the player's rise. Draw replaces
 * the content's rows, ScrollToPlayer jumps to the player's row, and ScrollPlayerToTop starts the
 * Climb coroutine, which ends in RepositionPlayerRow. They share playerScoreRow: Draw sets it, and
 * scrolling, climbing and repositioning throw without it, so Draw has to come first. The content's
 * child order is the board's order, and RescoreRows derives the other rows' scores from the
 * player's.
 */
#include "framework/Leaderboard/LeaderboardUI.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Leaderboard/LeaderboardData.h"
#include "framework/Leaderboard/LeaderboardScore.h"
#include "framework/Managers/RequiredReference.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Velmora::Leaderboard {
namespace {
// Narrows a rank computed in 64 bits, saturating instead of wrapping: below a player ranked
// 2147483647 the rows repeat that rank.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

void LeaderboardUI::Awake() {
    if (!leaderboardData) leaderboardData = GetComponent<LeaderboardData>();
}

RectTransform& LeaderboardUI::Content() const {
    const std::string owner = "LeaderboardUI on '" + gameObject().name + "'";
    return Managers::RequiredReference(Managers::RequiredReference(scrollRect, owner, "scrollRect").content,
                                       owner, "scrollRect.content");
}

void LeaderboardUI::Draw(int randomChangeAmount, int playerCurrentRank, const std::string& playerName,
                         int playerScore) {
    StopRoutine(climb_);
    RemoveAllRows();
    // Cleared only after RemoveAllRows, which needs the old reference to find a row that a climb
    // holds outside the content.
    playerScoreRow = {};
    const int rowsBelow = maxRowsInView - playerRowPosition;
    // Counts the rows above, the rows below and the player: 10 + 2 + 1 = 13 for a change of 10 in
    // the default view. A total under 1 leaves the board empty.
    if (std::int64_t{randomChangeAmount} + rowsBelow + 1 < 1) return;
    const int playerRank = std::max(playerCurrentRank, 1);
    Transform& content = Content().transform();
    std::vector<std::string> shown{playerName};
    // For rank 3 and a change of 10 the offsets run from -10 to 2; those up to -3 are skipped, so
    // ranks 1 to 5 are drawn.
    for (std::int64_t offset = -std::int64_t{randomChangeAmount}; offset <= rowsBelow; ++offset) {
        if (playerRank + offset < 1) continue; // nobody stands above first place
        GameObject& row = scene().Instantiate(rowTemplate, &content);
        LeaderboardScore* score = row.GetComponent<LeaderboardScore>();
        if (!score) throw std::logic_error("the leaderboard's row template has no LeaderboardScore");
        if (offset == 0) {
            playerScoreRow = score;
            score->SetupPlayerRow(playerRank, playerName, playerScore, playerNameColor);
        } else {
            const LeaderboardScoreData data =
                Managers::RequiredReference(leaderboardData, "LeaderboardUI on '" + gameObject().name + "'",
                                            "leaderboardData")
                    .GetRandomScoreData(shown);
            shown.push_back(data.name);
            score->Setup(ClampToInt(playerRank + offset), data.flag, data.name);
        }
    }
    // Left to the end because the rows above are created before the player's, whose rank and score
    // the others depend on.
    RescoreRows();
}

void LeaderboardUI::RescoreRows() {
    const LeaderboardScore* player = playerScoreRow.Get();
    if (!player || !scrollRect || !scrollRect->content) return;
    for (Transform* child : scrollRect->content->transform().children())
        if (auto* row = child->GetComponent<LeaderboardScore>(); row && row != player)
            row->UpdateScore(
                LeaderboardScore::ScoreForRank(row->currentRank, player->currentRank, player->score()));
}

void LeaderboardUI::RemoveAllRows() {
    // A copy, since detaching a row changes the content's own child list during the loop.
    std::vector<Transform*> rows;
    if (scrollRect && scrollRect->content) rows = scrollRect->content->transform().children();
    // A player's row caught mid-climb sits outside the content; it goes too.
    if (LeaderboardScore* player = playerScoreRow.Get();
        player && std::find(rows.begin(), rows.end(), &player->transform()) == rows.end())
        rows.push_back(&player->transform());
    for (Transform* row : rows) {
        // Out of the content at once, so child positions are right before the end of the frame.
        row->SetParent(nullptr, false);
        scene().Destroy(row->gameObject());
    }
}

void LeaderboardUI::ToggleUI(bool toggle) {
    Managers::RequiredReference(uiHolder, "LeaderboardUI on '" + gameObject().name + "'", "uiHolder")
        .SetActive(toggle);
    // Throws when no player's row has been drawn; the holder is already switched by then.
    if (toggle) ScrollToPlayer();
}

void LeaderboardUI::ScrollToPlayer() {
    const std::string owner = "LeaderboardUI on '" + gameObject().name + "'";
    ScrollRect& scroll = Managers::RequiredReference(scrollRect, owner, "scrollRect");
    RectTransform& content = Content();
    LeaderboardScore& player = Managers::RequiredReference(playerScoreRow, owner, "playerScoreRow");
    RectTransform* view = scroll.GetComponent<RectTransform>();
    RectTransform* row = player.GetComponent<RectTransform>();
    if (!view || !row) throw std::logic_error(owner + ": the scroll view and the rows need RectTransforms");
    // The positions read below are only right once the layout has placed newly made rows.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*view);
    // Both points are in the view's own space. With the content at y 0, the row at y -400 and no
    // scrollOffset, the content moves to y 400.
    const glm::vec2 contentAt = view->InverseTransformPoint(content.position());
    const glm::vec2 rowAt = view->InverseTransformPoint(row->position());
    content.anchoredPosition = contentAt - rowAt + glm::vec2(0.0f, scrollOffset);
}

void LeaderboardUI::ScrollPlayerToTop(int newScore, int newRank) {
    StopRoutine(climb_);
    climb_ = StartRoutine(Climb(newScore, newRank));
}

Routine LeaderboardUI::Climb(int newScore, int newRank) {
    co_await Wait::Seconds(scrollDelay);
    const std::string owner = "LeaderboardUI on '" + gameObject().name + "'";
    LeaderboardScore& player = Managers::RequiredReference(playerScoreRow, owner, "playerScoreRow");
    player.UpdateScore(newScore);
    RectTransform& content = Content();
    // Moves the row up to the content's parent at the same world position, so it stays put while
    // the content scrolls.
    if (RectTransform* row = player.GetComponent<RectTransform>()) row->SetParent(content.parentRect(), true);
    while (Content().anchoredPosition.y > 1.0f) {
        RectTransform& moving = Content();
        // Covers a share of what is left: at speed 3 and a 0.02 s frame that is 0.06, from y 500
        // to 470. The clamp keeps a long frame from overshooting 0, and the loop stops at 1
        // because such steps only approach 0.
        const float share = std::clamp(scrollSpeed * time().deltaTime, 0.0f, 1.0f);
        moving.anchoredPosition -= moving.anchoredPosition * share;
        co_await Wait::NextFrame();
    }
    RepositionPlayerRow(newRank);
}

void LeaderboardUI::RepositionPlayerRow(int newRank) {
    const std::string owner = "LeaderboardUI on '" + gameObject().name + "'";
    LeaderboardScore& player = Managers::RequiredReference(playerScoreRow, owner, "playerScoreRow");
    const int oldRank = player.currentRank;
    player.SetRankNumber(newRank);
    RectTransform& content = Content();
    if (RectTransform* row = player.GetComponent<RectTransform>())
        row->SetParent(&content, true);
    else
        player.transform().SetParent(&content.transform(), true);
    // Counted after reparenting, so it is at least 1 and the clamp's upper bound can't be
    // negative.
    const int rows = static_cast<int>(content.transform().childCount()); // the player's included
    const int place = std::clamp(playerRowPosition - 1, 0, rows - 1);
    // Near the top fewer than `place` ranks exist above the new one: the player goes higher, and only the
    // rows it passed step down.
    const int index = newRank <= oldRank ? std::min(place, std::max(newRank - 1, 0)) : place;
    player.transform().SetSiblingIndex(index);
    const int last = std::min(maxRowsInView - 1, rows - 1);
    // In the default view, going from rank 20 to 14 on a board drawn with a change of 10 puts the
    // player at index 4, and the rows at 5 and 6 go from 14 and 15 to 15 and 16. Going from 5 to 2
    // gives index 1, short of place 4: ranks 2, 3 and 4 become 3, 4 and 5, while 6 and 7 stay.
    for (int i = index < place ? index + 1 : std::max(playerRowPosition, 0); i <= last; ++i)
        if (LeaderboardScore* below = GetLeaderboardRow(i);
            below && (index == place || below->currentRank < oldRank))
            below->IncreaseRankNumber();
    RescoreRows();
}

LeaderboardScore* LeaderboardUI::GetLeaderboardRow(int index) const {
    if (!scrollRect || !scrollRect->content || index < 0) return nullptr;
    Transform* child = scrollRect->content->transform().GetChild(static_cast<std::size_t>(index));
    return child ? child->GetComponent<LeaderboardScore>() : nullptr;
}

} // namespace Velmora::Leaderboard
