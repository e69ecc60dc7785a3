#pragma once

#include <glm/vec4.hpp>
#include <string>

namespace Velmora::Leaderboard {

// A flag drawn without picture files: a coloured badge with a short country code on it.
struct Flag {
    std::string code;
    glm::vec4 color{1.0f};
    bool operator==(const Flag&) const = default;
};

// A random row's name and flag.
struct LeaderboardScoreData {
    std::string name;
    Flag flag;
    LeaderboardScoreData() = default;
    LeaderboardScoreData(std::string name, Flag flag)
        : name(std::move(name))
        , flag(std::move(flag)) {}
};

// The range of the first rank: lower bound included, upper bound excluded.
struct InitialRankConstraints {
    int minInitialRank = 0;
    int maxInitialRank = 0;
};

// The range of the rank change of one drawing: lower bound included, upper bound excluded.
struct RankChangeConstraints {
    int minRankChange = 0;
    int maxRankChange = 0;
};

} // namespace Velmora::Leaderboard
