/*
 * Fills one row of the board and works out the scores of generated rows. Setup and SetupPlayerRow
 * both pass the rank through SetRankNumber, and scores go through UpdateScore, so each stored
 * number changes together with its text. An ordinary row needs an UpdateScore call of its own
 * after Setup.
 */
#include "framework/Leaderboard/LeaderboardScore.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Currency/MoneyFormat.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Velmora::Leaderboard {

std::string LeaderboardScore::RankLabel(int rank) {
    return "#" + std::to_string(rank);
}

int LeaderboardScore::ScoreForRank(int rank, int playerRank, int playerScore) {
    // Raising both ranks to at least 1 rules out a division by zero, and in 64 bits the product of
    // two ints cannot overflow.
    const std::int64_t r = std::max(rank, 1), p = std::max(playerRank, 1), s = std::max(playerScore, 0);
    const std::int64_t curve = s * p / r;
    // With the player at rank 10 and 100 points, rank 5 gets max(200, 105) = 200 and rank 20 gets
    // min(50, 90) = 50. With the player at rank 100 and 5 points the curve is too flat: rank 99
    // would get 5 again, and the point per place makes it 6.
    const std::int64_t score = r < p   ? std::max(curve, s + (p - r))
                               : r > p ? std::min(curve, s - (r - p))
                                       : s;
    return static_cast<int>(std::clamp<std::int64_t>(score, 0, std::numeric_limits<int>::max()));
}

void LeaderboardScore::Setup(int rank, const Flag& flag, const std::string& name) {
    SetRankNumber(rank);
    if (Image* image = flagImage.Get()) image->color = flag.color;
    if (Text* label = flagLabel.Get()) label->SetText(flag.code);
    if (Text* text = nameText.Get()) text->SetText(name);
}

void LeaderboardScore::SetupPlayerRow(int rank, const std::string& name, int score,
                                      const glm::vec4& playerNameColor) {
    SetRankNumber(rank);
    // Setup does not enable the flag again, so a row set up for the player stays without one.
    if (Image* image = flagImage.Get()) image->SetEnabled(false);
    if (Image* image = background.Get()) image->color = playerRowColor;
    if (Text* label = flagLabel.Get()) label->SetEnabled(false);
    if (Text* text = nameText.Get()) {
        text->SetText(name);
        text->color = playerNameColor;
    }
    UpdateScore(score);
}

void LeaderboardScore::IncreaseRankNumber() {
    // Ranks saturate rather than wrap.
    SetRankNumber(currentRank < std::numeric_limits<int>::max() ? currentRank + 1 : currentRank);
}

void LeaderboardScore::SetRankNumber(int rank) {
    currentRank = rank;
    if (Text* text = rankText.Get()) text->SetText(RankLabel(rank));
}

void LeaderboardScore::UpdateScore(int newScore) {
    score_ = newScore;
    // Every digit, whatever the player chose for money: neighbouring rows differ by a few points, which a
    // short form ("6.8K" on every row) would hide.
    if (Text* text = scoreText.Get())
        text->SetText(Currency::FormatMoney(newScore, Currency::NumberFormat::Full));
}

} // namespace Velmora::Leaderboard
