/*
 * Carries the player's rank from one showing of the board to the next. DrawLeaderboard reads the
 * stored rank and draws a change; ScrollPlayerToTop turns both into a new rank, stores it and
 * starts the climb in the view. The two share currentPlayerRank and randomChangeAmount, so a draw
 * has to come before a climb. References left unset in the scene are looked up in Awake, and
 * Records and View check them at each use.
 */
#include "framework/Leaderboard/LeaderboardManager.h"

#include "engine/core/Scene.h"
#include "framework/Leaderboard/LeaderboardUI.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Managers/RequiredReference.h"

#include <algorithm>
#include <limits>

namespace Velmora::Leaderboard {

void LeaderboardManager::Awake() {
    if (!playerRecordsManager)
        playerRecordsManager = scene().FindObjectOfType<Managers::PlayerRecordsManager>(true);
    if (!leaderboardUI) leaderboardUI = GetComponent<LeaderboardUI>();
}

void LeaderboardManager::Start() {
    if (drawLeaderboardOnStart) DrawLeaderboard();
}

Managers::PlayerRecordsManager& LeaderboardManager::Records() const {
    return Managers::RequiredReference(
        playerRecordsManager, "LeaderboardManager on '" + gameObject().name + "'", "playerRecordsManager");
}

LeaderboardUI& LeaderboardManager::View() const {
    return Managers::RequiredReference(leaderboardUI, "LeaderboardManager on '" + gameObject().name + "'",
                                       "leaderboardUI");
}

int LeaderboardManager::GetRandomInitialRank() {
    return random().Range(initialRankConstraints.minInitialRank, initialRankConstraints.maxInitialRank);
}

int LeaderboardManager::GetRandomRankChange() {
    return random().Range(rankChangeConstraints.minRankChange, rankChangeConstraints.maxRankChange);
}

void LeaderboardManager::DrawLeaderboard() {
    const int candidate = GetRandomInitialRank(); // drawn every time, used only while no rank is stored
    Managers::PlayerRecordsManager& records = Records();
    LeaderboardUI& view = View();
    currentPlayerRank = std::max(records.GetRank(candidate), 1); // a rank stored before ranks were clamped
    randomChangeAmount = GetRandomRankChange();
    view.Draw(randomChangeAmount, currentPlayerRank, records.GetName(), records.GetSavedScore());
}

void LeaderboardManager::ToggleLeaderboard(bool isActive, bool isDrawing) {
    StartRoutine(Toggle(isActive, isDrawing));
}

Routine LeaderboardManager::Toggle(bool isActive, bool isDrawing) {
    // The wait comes before View(), so the reference is checked at the moment it is used and not
    // when the toggle was asked for.
    co_await Wait::Seconds(secondsToToggleLeaderboard);
    View().ToggleUI(isActive);
    if (isDrawing) ScrollPlayerToTop();
}

// Rank 50 with a change of 10 gives 44; rank 3 with a change of 10 gives -3, held at 1. Before any
// draw both fields are 0 and the result would be rank 4. currentPlayerRank keeps its old value
// here, so a second climb without a new draw arrives at the same rank.
void LeaderboardManager::ScrollPlayerToTop() {
    Managers::PlayerRecordsManager& records = Records();
    const int newScore = records.GetSavedScore();
    // A fixed 4 places, whatever playerRowPosition is; never above first place, saturated rather than
    // wrapped.
    const std::int64_t wide = std::int64_t{currentPlayerRank} - randomChangeAmount + 4;
    const int newRank = static_cast<int>(std::clamp<std::int64_t>(wide, 1, std::numeric_limits<int>::max()));
    records.SetRank(newRank);
    View().ScrollPlayerToTop(newScore, newRank);
}

} // namespace Velmora::Leaderboard
