#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Leaderboard/LeaderboardScoreData.h"

namespace Velmora::Managers {
class PlayerRecordsManager;
}

namespace Velmora::Leaderboard {

class LeaderboardUI;

// The simulated leaderboard: the player's rank lives in the preference store (through the scene's
// PlayerRecordsManager keys); every drawing surrounds it with random rows and draws a rank change, and a
// climb stores currentPlayerRank - randomChangeAmount + 4 for the next time.
class LeaderboardManager : public Component {
public:
    float secondsToToggleLeaderboard = 1.0f;
    bool drawLeaderboardOnStart = true;
    InitialRankConstraints initialRankConstraints;
    RankChangeConstraints rankChangeConstraints;
    Ref<Managers::PlayerRecordsManager> playerRecordsManager; // found at creation: the scene's single one
    Ref<LeaderboardUI> leaderboardUI;                         // found at creation on this object
    int randomChangeAmount = 0;
    int currentPlayerRank = 0;

    void DrawLeaderboard();
    // After secondsToToggleLeaderboard: shows or hides the board, then climbs when isDrawing.
    void ToggleLeaderboard(bool isActive, bool isDrawing);
    void ScrollPlayerToTop();
    int GetRandomInitialRank();
    int GetRandomRankChange();

protected:
    void Awake() override;
    void Start() override;

private:
    Routine Toggle(bool isActive, bool isDrawing);
    Managers::PlayerRecordsManager& Records() const;
    LeaderboardUI& View() const;
};

} // namespace Velmora::Leaderboard
