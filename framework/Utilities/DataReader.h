#pragma once

#include <cstddef>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Utilities {

// Bad data in a file the game reads: names the file, the JSON pointer of the value ("/tables/2/seats"; ""
// for the whole file) and what was wrong there.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string pointer, const std::string& problem);

    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }

private:
    std::string file_;
    std::string pointer_;
};

// One value to put into a data file after it is parsed and before it is checked, from
// "tuning.json:/store/price=4". `file` matches a read file by its name or its trailing path
// ("shop/tuning.json").
struct DataOverride {
    std::string file;
    std::string pointer;
    std::string value; // JSON text

    // Throws std::invalid_argument naming what is missing.
    static DataOverride Parse(std::string_view text);
    bool Matches(const std::string& readFile) const;
};
using DataOverrides = std::vector<DataOverride>;

// Reads a whole JSON file and applies the overrides meant for it. Every failure is a DataError: a missing
// or unreadable file, a directory or device in its place, a file above the size limit, bad JSON or a number
// beyond double range, an override that names nothing.
nlohmann::json ReadDataFile(const std::filesystem::path& file, const DataOverrides& overrides = {});
// The same for data already in memory; `source` names it in messages.
nlohmann::json ParseData(std::string_view text, const std::string& source);
void ApplyDataOverride(nlohmann::json& document, const std::string& file, const DataOverride& change);

// A position inside one parsed JSON file. Every getter throws DataError on a missing member or a value of
// the wrong kind or out of its range, so a reader either gets the whole file or nothing. The JSON must
// outlive the nodes made from it.
class DataNode {
public:
    DataNode(const nlohmann::json& value, std::string file, std::string pointer = "");

    const std::string& pointer() const { return pointer_; }
    const std::string& file() const { return file_; }
    bool Has(const std::string& key) const;
    // Problems that the getters do not see; `problem` reads like "expected ..., got ...".
    [[noreturn]] void Fail(const std::string& problem) const;
    [[noreturn]] void FailAt(const std::string& key, const std::string& problem) const;
    // Fails with "expected <what>, got <this value>".
    [[noreturn]] void Expected(const std::string& what) const;

    DataNode Member(const std::string& key) const; // of any kind
    DataNode Object(const std::string& key) const;
    DataNode Array(const std::string& key) const;
    DataNode Array(const std::string& key, std::size_t minSize, std::size_t maxSize) const;
    // Members other than `keys` are errors: in hand-written data they are nearly always typos.
    void CheckKeys(std::initializer_list<std::string_view> keys) const;
    std::size_t size() const;                     // of an array
    DataNode operator[](std::size_t index) const; // of an array

    float Float(const std::string& key, float min, float max) const;
    float FloatOr(const std::string& key, float fallback, float min, float max) const;
    int Int(const std::string& key, int min, int max) const;
    bool Bool(const std::string& key) const;
    bool BoolOr(const std::string& key, bool fallback) const;
    std::string String(const std::string& key) const;                              // non-empty
    std::string TextOr(const std::string& key, const std::string& fallback) const; // may be empty
    // Every component within [min, max].
    glm::vec2 Vec2(const std::string& key, float min, float max) const;
    glm::vec3 Vec3(const std::string& key, float min, float max) const;
    glm::vec4 Color(const std::string& key) const; // "#rrggbb" or "#rrggbbaa"
    glm::vec4 ColorOr(const std::string& key, glm::vec4 fallback) const;

    // This node itself as a value.
    float AsFloat(float min, float max) const;
    int AsInt(int min, int max) const;
    bool AsBool() const;
    std::string AsString() const; // non-empty
    std::string AsText() const;   // may be empty
    glm::vec3 AsVec3(float min, float max) const;
    glm::vec4 AsColor() const;

private:
    DataNode Element(std::size_t index) const;
    const nlohmann::json* value_;
    std::string file_;
    std::string pointer_;
};

} // namespace Velmora::Utilities
