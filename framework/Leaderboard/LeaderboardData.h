#pragma once

#include "engine/core/Component.h"
#include "framework/Leaderboard/LeaderboardScoreData.h"

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Leaderboard {

// What the scene sets on a leaderboard, read from one JSON file:
// {"names": ["..."], "flags": [{"code": "NL", "color": "#rrggbb"}], "initialRank": [min, max),
//  "rankChange": [min, max)}. Names and flags must not be empty; each range needs min <= max, ranks start
// at 1 or more and the rank change lies within [0, 1000]. Bad data throws Utilities::DataError.
struct LeaderboardContent {
    std::vector<std::string> names;
    std::vector<Flag> flags;
    InitialRankConstraints initialRank;
    RankChangeConstraints rankChange;

    static LeaderboardContent FromJson(const nlohmann::json& json, const std::string& source);
    static LeaderboardContent Load(const std::filesystem::path& file);
};

// The random names and flags of the rows around the player. Both lists must be non-empty: a draw from an
// empty one throws std::logic_error (the board's drawing stops there).
class LeaderboardData : public Component {
public:
    std::vector<std::string> names;
    std::vector<Flag> flags;

    LeaderboardScoreData GetRandomScoreData(); // a name, then a flag, drawn independently
    // The same, with the name drawn among those not in `taken` while any is left (the next untaken one
    // after the drawn one), so one board shows no name twice.
    LeaderboardScoreData GetRandomScoreData(const std::vector<std::string>& taken);
    std::string GetRandomName();
    Flag GetRandomFlag();
};

} // namespace Velmora::Leaderboard
