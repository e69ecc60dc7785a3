#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Leaderboard/LeaderboardScoreData.h"

#include <glm/vec4.hpp>
#include <string>

namespace Velmora {
class Image;
class Text;
} // namespace Velmora

namespace Velmora::Leaderboard {

// One row of the board, on the root of the row template. Ranks read "#12", scores every digit: "6,812".
class LeaderboardScore : public Component {
public:
    Ref<Text> rankText;
    Ref<Text> nameText;
    Ref<Text> scoreText;
    Ref<Image> flagImage;  // the flag's badge colour
    Ref<Text> flagLabel;   // the flag's code on the badge; optional
    Ref<Image> background; // optional: takes playerRowColor on the player's row
    glm::vec4 playerRowColor{1.0f};
    int currentRank = 0;

    void Setup(int rank, const Flag& flag, const std::string& name); // the score text stays as it is
    // The player's row: no flag, the name in its own colour, the background in playerRowColor (it stays
    // apart from the rows it passes while it climbs), the score.
    void SetupPlayerRow(int rank, const std::string& name, int score, const glm::vec4& playerNameColor);
    void IncreaseRankNumber();
    void SetRankNumber(int rank);
    void UpdateScore(int newScore);
    int GetRank() const { return currentRank; }
    int score() const { return score_; } // what the score text shows

    static std::string RankLabel(int rank); // "#{0}"
    // The score of a generated row at `rank` on a board where the player holds `playerRank` with
    // `playerScore`: inversely proportional to the rank (a few leaders far ahead, a long tail close
    // together), at least one more per place above the player and one less per place below, never below 0.
    static int ScoreForRank(int rank, int playerRank, int playerScore);

private:
    int score_ = 0;
};

} // namespace Velmora::Leaderboard
