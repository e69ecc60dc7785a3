#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

// Bad scene data: names the file, the JSON path ("$.tables[2].seats") and what was expected there.
class SceneDataError : public std::runtime_error {
public:
    SceneDataError(std::string file, std::string path, const std::string& expected);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

private:
    std::string file_;
    std::string path_;
};

// A position inside one parsed JSON file. Every getter throws SceneDataError on a missing member or a value
// of the wrong kind or range, so a reader either gets the whole file or nothing. The file's JSON must outlive
// the nodes made from it.
class DataNode {
public:
    DataNode(const nlohmann::json& value, std::string file, std::string path = "$");

    // Parses a whole file; unreadable files and syntax errors are SceneDataErrors too.
    static nlohmann::json ParseFile(const std::string& file);

    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    bool Has(const std::string& key) const;
    [[noreturn]] void Fail(const std::string& expected) const;
    [[noreturn]] void FailAt(const std::string& key, const std::string& expected) const; // at .key

    DataNode Object(const std::string& key) const;
    DataNode Array(const std::string& key) const; // the member, checked to be an array
    std::size_t size() const;                     // of an array
    DataNode operator[](std::size_t index) const; // of an array

    float Float(const std::string& key) const;
    float Float(const std::string& key, float min, float max) const;
    float FloatOr(const std::string& key, float fallback, float min, float max) const;
    int Int(const std::string& key, int min, int max) const;
    int IntOr(const std::string& key, int fallback, int min, int max) const;
    bool Bool(const std::string& key) const;
    bool BoolOr(const std::string& key, bool fallback) const;
    std::string String(const std::string& key) const; // non-empty
    glm::vec2 Vec2(const std::string& key) const;
    glm::vec3 Vec3(const std::string& key) const;
    glm::vec4 Color(const std::string& key) const; // "#rrggbb" or "#rrggbbaa"
    glm::vec4 ColorOr(const std::string& key, glm::vec4 fallback) const;

    // This node itself as a value.
    float AsFloat() const;
    glm::vec3 AsVec3() const;
    std::string AsString() const;

private:
    DataNode Member(const std::string& key) const;
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};
