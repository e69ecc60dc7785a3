/*
 * Turns a JSON document into checked leaderboard content, and draws random names and flags for the
 * board's rows. FromJson reads each part through DataNode with its limits, so the content it
 * returns already meets the non-empty rule of the draws. The draws work on a LeaderboardData's own
 * lists, which have to be filled before the first one.
 */
#include "framework/Leaderboard/LeaderboardData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/Utilities/DataReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Velmora::Leaderboard {
namespace {

using Utilities::DataNode;

// [min, max): two whole numbers within [lowest, highest], min <= max.
std::pair<int, int> ReadRange(const DataNode& node, int lowest, int highest) {
    if (node.size() != 2) node.Expected("a range [min, max) of two whole numbers");
    const int lo = node[0].AsInt(lowest, highest), hi = node[1].AsInt(lowest, highest);
    if (lo > hi) node.Expected("a range [min, max) with min <= max");
    return {lo, hi};
}

Flag ReadFlag(const DataNode& node) {
    node.CheckKeys({"code", "color"});
    return Flag{node.String("code"), node.Color("color")};
}

} // namespace

LeaderboardContent LeaderboardContent::FromJson(const nlohmann::json& value, const std::string& source) {
    const DataNode root(value, source);
    root.CheckKeys({"names", "flags", "initialRank", "rankChange"});
    LeaderboardContent content;
    // At least one name is required because GetRandomName throws on an empty list; the flags below
    // follow the same rule.
    const DataNode names = root.Array("names", 1, 10'000);
    for (std::size_t i = 0; i < names.size(); ++i)
        content.names.push_back(names[i].AsString());
    const DataNode flags = root.Array("flags", 1, 1'000);
    for (std::size_t i = 0; i < flags.size(); ++i)
        content.flags.push_back(ReadFlag(flags[i]));
    const auto [initialMin, initialMax] = ReadRange(root.Array("initialRank"), 1, 1'000'000'000);
    content.initialRank = {initialMin, initialMax};
    // One row is made per place of change: keep the board a board.
    const auto [changeMin, changeMax] = ReadRange(root.Array("rankChange"), 0, 1000);
    content.rankChange = {changeMin, changeMax};
    return content;
}

LeaderboardContent LeaderboardContent::Load(const std::filesystem::path& file) {
    return FromJson(Utilities::ReadDataFile(file), file.string());
}

LeaderboardScoreData LeaderboardData::GetRandomScoreData() {
    // Drawn in its own statement: C++ leaves the order of argument evaluation open, and the name
    // has to come before the flag for a seed to give the same rows.
    std::string name = GetRandomName();
    return LeaderboardScoreData(std::move(name), GetRandomFlag());
}

LeaderboardScoreData LeaderboardData::GetRandomScoreData(const std::vector<std::string>& taken) {
    std::string name = GetRandomName();
    const auto isTaken = [&](const std::string& n) {
        return std::find(taken.begin(), taken.end(), n) != taken.end();
    };
    const auto drawn = std::find(names.begin(), names.end(), name);
    const std::size_t start = static_cast<std::size_t>(drawn - names.begin());
    // Walks on from the drawn name and wraps at the end: with names A, B, C, B drawn, and B and C
    // taken, it tries C and stops at A. The last step lands on the drawn name again, so when every
    // name is taken that one is returned as a repeat and the loop still ends.
    for (std::size_t step = 0; step < names.size() && isTaken(name); ++step)
        name = names[(start + step + 1) % names.size()];
    return LeaderboardScoreData(std::move(name), GetRandomFlag());
}

std::string LeaderboardData::GetRandomName() {
    if (names.empty()) throw std::logic_error("LeaderboardData on '" + gameObject().name + "' has no names");
    // Range leaves out its upper end for whole numbers, so size() is never picked as an index.
    return names[static_cast<std::size_t>(random().Range(0, static_cast<int>(names.size())))];
}

Flag LeaderboardData::GetRandomFlag() {
    if (flags.empty()) throw std::logic_error("LeaderboardData on '" + gameObject().name + "' has no flags");
    return flags[static_cast<std::size_t>(random().Range(0, static_cast<int>(flags.size())))];
}

} // namespace Velmora::Leaderboard
