#include "framework/Leaderboard/LeaderboardData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Velmora::Leaderboard {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& path, const std::string& what) {
    throw LeaderboardDataError(source + ": " + (path.empty() ? "/" : path) + ": " + what);
}

const json& Require(const json& object, const char* key, const std::string& source) {
    if (!object.contains(key)) Fail(source, std::string("/") + key, "missing");
    return object.at(key);
}

std::pair<int, int> ReadRange(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer())
        Fail(source, path, "expected a range [min, max) of two whole numbers");
    const auto lo = value[0].get<std::int64_t>(), hi = value[1].get<std::int64_t>();
    if (lo < -1000000000 || hi > 1000000000) Fail(source, path, "expected numbers within +-1000000000");
    if (lo > hi) Fail(source, path, "expected min <= max");
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

Flag ReadFlag(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_object() || !value.contains("code") || !value["code"].is_string())
        Fail(source, path, "expected a flag {\"code\": \"..\", \"color\": [r, g, b]}");
    Flag flag;
    flag.code = value["code"].get<std::string>();
    if (!value.contains("color")) Fail(source, path + "/color", "missing");
    const json& c = value["color"];
    if (!c.is_array() || c.size() < 3 || c.size() > 4)
        Fail(source, path + "/color", "expected [r, g, b] or [r, g, b, a]");
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (!c[i].is_number() || c[i].get<double>() < 0.0 || c[i].get<double>() > 1.0)
            Fail(source, path + "/color/" + std::to_string(i), "expected a number from 0 to 1");
        flag.color[static_cast<int>(i)] = c[i].get<float>();
    }
    for (const auto& [key, item] : value.items())
        if (key != "code" && key != "color") Fail(source, path + "/" + key, "unknown key");
    return flag;
}

} // namespace

LeaderboardContent LeaderboardContent::FromJson(const json& value, const std::string& source) {
    if (!value.is_object()) Fail(source, "", "expected an object");
    for (const auto& [key, item] : value.items())
        if (key != "names" && key != "flags" && key != "initialRank" && key != "rankChange")
            Fail(source, "/" + key, "unknown key (expected names, flags, initialRank or rankChange)");
    LeaderboardContent content;
    const json& names = Require(value, "names", source);
    if (!names.is_array()) Fail(source, "/names", "expected a list of names");
    if (names.empty()) Fail(source, "/names", "expected at least one name");
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].is_string()) Fail(source, "/names/" + std::to_string(i), "expected a string");
        content.names.push_back(names[i].get<std::string>());
    }
    const json& flags = Require(value, "flags", source);
    if (!flags.is_array()) Fail(source, "/flags", "expected a list of flags");
    if (flags.empty()) Fail(source, "/flags", "expected at least one flag");
    for (std::size_t i = 0; i < flags.size(); ++i)
        content.flags.push_back(ReadFlag(flags[i], source, "/flags/" + std::to_string(i)));
    const auto [initialMin, initialMax] =
        ReadRange(Require(value, "initialRank", source), source, "/initialRank");
    content.initialRank = {initialMin, initialMax};
    const auto [changeMin, changeMax] =
        ReadRange(Require(value, "rankChange", source), source, "/rankChange");
    // One row is made per place of change: keep the board a board.
    if (changeMin < 0 || changeMax > 1000) Fail(source, "/rankChange", "expected a range within [0, 1000]");
    content.rankChange = {changeMin, changeMax};
    return content;
}

LeaderboardContent LeaderboardContent::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LeaderboardDataError(file.string() + ": cannot be read");
    json value;
    try {
        value = json::parse(in);
    } catch (const json::parse_error& e) {
        throw LeaderboardDataError(file.string() + ": not valid JSON: " + e.what());
    }
    return FromJson(value, file.string());
}

LeaderboardScoreData LeaderboardData::GetRandomScoreData() {
    std::string name = GetRandomName();
    return LeaderboardScoreData(std::move(name), GetRandomFlag());
}

std::string LeaderboardData::GetRandomName() {
    if (names.empty()) throw std::logic_error("LeaderboardData on '" + gameObject().name + "' has no names");
    return names[static_cast<std::size_t>(random().Range(0, static_cast<int>(names.size())))];
}

Flag LeaderboardData::GetRandomFlag() {
    if (flags.empty()) throw std::logic_error("LeaderboardData on '" + gameObject().name + "' has no flags");
    return flags[static_cast<std::size_t>(random().Range(0, static_cast<int>(flags.size())))];
}

} // namespace Velmora::Leaderboard
