#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <glm/vec4.hpp>
#include <string>

namespace Velmora {
class RectTransform;
class ScrollRect;
} // namespace Velmora

namespace Velmora::Leaderboard {

class LeaderboardData;
class LeaderboardScore;

// The board's view: the rows in the scroll view's content, top to bottom in child order, and the player's
// climb. Sits on the manager's object, which stays active; uiHolder is the part that is shown and hidden.
class LeaderboardUI : public Component {
public:
    Ref<GameObject> uiHolder;
    Prefab rowTemplate; // its root carries a LeaderboardScore and a RectTransform
    Ref<ScrollRect> scrollRect;
    int maxRowsInView = 7;
    int playerRowPosition = 5; // counted from 1 at the top of the view
    glm::vec4 playerNameColor{1.0f};
    float scrollDelay = 1.0f;  // seconds before the climb
    float scrollOffset = 0.0f; // canvas units added to the content's y when the view jumps to the player
    float scrollSpeed = 3.0f;  // share of the remaining distance covered per second
    Ref<LeaderboardData> leaderboardData; // found at creation on this object when not set
    Ref<LeaderboardScore> playerScoreRow; // set by Draw

    // Rows ranked playerCurrentRank - randomChangeAmount onwards (none above first place; the player's rank
    // is at least 1): the random ones above, the player, then maxRowsInView - playerRowPosition rows below,
    // each scored from its rank around the player's score. Stops any climb in progress.
    void Draw(int randomChangeAmount, int playerCurrentRank, const std::string& playerName, int playerScore);
    void ToggleUI(bool toggle);
    // Jumps the content so the player's row sits at the content's anchor point, shifted by scrollOffset.
    void ScrollToPlayer();
    // After scrollDelay: the player's row shows newScore and stays still while the content scrolls back to
    // its top, then it settles at playerRowPosition with newRank.
    void ScrollPlayerToTop(int newScore, int newRank);
    // The player's row back into the content at playerRowPosition - 1, the rows after it (within the view)
    // one rank lower. Clamped to the rows that exist, however few; near the top, where fewer ranks lie above
    // newRank, the row goes as high as its rank and only the rows it passed step down.
    void RepositionPlayerRow(int newRank);
    LeaderboardScore* GetLeaderboardRow(int index) const; // none outside the content's children
    void RemoveAllRows();

protected:
    void Awake() override;

private:
    Routine Climb(int newScore, int newRank);
    // Each generated row's score from its rank, around the player's row.
    void RescoreRows();
    RectTransform& Content() const;
    RoutineHandle climb_;
};

} // namespace Velmora::Leaderboard
