/*
 * Reads values out of parsed JSON and turns each mismatch into an error that names its place.
 * Navigation goes through Member or the index operator, which extend the path as they descend, so
 * a failure deep in the file reports the full route. The keyed getters fetch a child node and then
 * check its kind and range, and the variants with a fallback first ask whether the key exists.
 * Nodes point into the JSON and do not own it, while file name and path are copied into each.
 */
#include "game/scene/DataReader.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    // Long values are cut to 40 characters, 37 of text and three dots, so that a whole object does
    // not flood the message.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(v.type_name()) + " " + text;
}

std::string Range(float min, float max) {
    // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream s;
    s << "from " << min << " to " << max;
    return s.str();
}

} // namespace

SceneDataError::SceneDataError(std::string file, std::string path, const std::string& expected)
    : std::runtime_error(file + ": " + path + ": " + expected)
    , file_(std::move(file))
    , path_(std::move(path)) {}

DataNode::DataNode(const nlohmann::json& value, std::string file, std::string path)
    : value_(&value)
    , file_(std::move(file))
    , path_(std::move(path)) {}

nlohmann::json DataNode::ParseFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // No node exists yet, so errors of the whole file are reported at the root path "$".
    if (!in) throw SceneDataError(file, "$", "a readable JSON file (cannot open it)");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneDataError(file, "$", std::string("valid JSON (") + e.what() + ")");
    }
}

void DataNode::Fail(const std::string& expected) const {
    throw SceneDataError(file_, path_, expected);
}

void DataNode::FailAt(const std::string& key, const std::string& expected) const {
    throw SceneDataError(file_, path_ + "." + key, expected);
}

bool DataNode::Has(const std::string& key) const {
    // A value that is not an object has no members, so this gives false instead of throwing. A
    // member set to null does count as present.
    return value_->is_object() && value_->contains(key);
}

DataNode DataNode::Member(const std::string& key) const {
    const std::string path = path_ + "." + key;
    // A parent of the wrong kind is reported at the parent's path, a missing member at the path it
    // would have had.
    if (!value_->is_object()) Fail("an object with the member '" + key + "', found " + Describe(*value_));
    auto it = value_->find(key);
    if (it == value_->end()) throw SceneDataError(file_, path, "a value (the member is missing)");
    return DataNode(*it, file_, path);
}

DataNode DataNode::Object(const std::string& key) const {
    DataNode node = Member(key);
    if (!node.value_->is_object()) node.Fail("an object, found " + Describe(*node.value_));
    return node;
}

DataNode DataNode::Array(const std::string& key) const {
    DataNode node = Member(key);
    if (!node.value_->is_array()) node.Fail("an array, found " + Describe(*node.value_));
    return node;
}

std::size_t DataNode::size() const {
    // Gives 0 for a value that is not an array, so a loop over it runs zero times; Array is the
    // getter that insists on the kind.
    return value_->is_array() ? value_->size() : 0;
}

DataNode DataNode::operator[](std::size_t index) const {
    if (!value_->is_array() || index >= value_->size())
        Fail("an array with an element " + std::to_string(index));
    return DataNode((*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

float DataNode::AsFloat() const {
    if (!value_->is_number()) Fail("a number, found " + Describe(*value_));
    const double v = value_->get<double>();
    // Checked as a double, before the value is narrowed to float.
    if (!std::isfinite(v)) Fail("a finite number");
    return static_cast<float>(v);
}

float DataNode::Float(const std::string& key) const {
    return Member(key).AsFloat();
}

float DataNode::Float(const std::string& key, float min, float max) const {
    DataNode node = Member(key);
    const float v = node.AsFloat();
    // Both ends of the range are allowed.
    if (v < min || v > max) node.Fail("a number " + Range(min, max) + ", found " + Describe(*node.value_));
    return v;
}

float DataNode::FloatOr(const std::string& key, float fallback, float min, float max) const {
    // The fallback is returned without a range check, so it may lie outside min to max. A present
    // value gets no such leniency: a wrong one throws and is not replaced by the fallback.
    return Has(key) ? Float(key, min, max) : fallback;
}

int DataNode::Int(const std::string& key, int min, int max) const {
    DataNode node = Member(key);
    // The test is on how the number is written: 3 passes, while 3.0 is parsed as floating point
    // and is refused.
    if (!node.value_->is_number_integer())
        node.Fail("an integer " + Range(float(min), float(max)) + ", found " + Describe(*node.value_));
    // Read in a wider type so that 3000000000 is still itself when compared with the int bounds;
    // the cast comes after the check.
    const long long v = node.value_->get<long long>();
    if (v < min || v > max)
        node.Fail("an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", found " +
                  std::to_string(v));
    return static_cast<int>(v);
}

int DataNode::IntOr(const std::string& key, int fallback, int min, int max) const {
    return Has(key) ? Int(key, min, max) : fallback;
}

bool DataNode::Bool(const std::string& key) const {
    DataNode node = Member(key);
    if (!node.value_->is_boolean()) node.Fail("true or false, found " + Describe(*node.value_));
    return node.value_->get<bool>();
}

bool DataNode::BoolOr(const std::string& key, bool fallback) const {
    return Has(key) ? Bool(key) : fallback;
}

std::string DataNode::AsString() const {
    // The kind must be tested first, because get_ref throws the library's own error for a value
    // that is not a string.
    if (!value_->is_string() || value_->get_ref<const std::string&>().empty())
        Fail("a non-empty string, found " + Describe(*value_));
    return value_->get<std::string>();
}

std::string DataNode::String(const std::string& key) const {
    return Member(key).AsString();
}

glm::vec3 DataNode::AsVec3() const {
    if (!value_->is_array() || value_->size() != 3)
        Fail("an array of 3 numbers [x, y, z], found " + Describe(*value_));
    // Each element is read through a child node, so a bad second number is reported at "[1]" of
    // this path.
    return {(*this)[0].AsFloat(), (*this)[1].AsFloat(), (*this)[2].AsFloat()};
}

glm::vec2 DataNode::Vec2(const std::string& key) const {
    DataNode node = Member(key);
    if (!node.value_->is_array() || node.value_->size() != 2)
        node.Fail("an array of 2 numbers [x, z], found " + Describe(*node.value_));
    // The second number is a z coordinate but lands in the y member of the vec2.
    return {node[0].AsFloat(), node[1].AsFloat()};
}

glm::vec3 DataNode::Vec3(const std::string& key) const {
    return Member(key).AsVec3();
}

glm::vec4 DataNode::Color(const std::string& key) const {
    DataNode node = Member(key);
    // Built up front because the kind, the length and each digit can all fail with the same
    // message.
    const std::string expected = "a colour \"#rrggbb\" or \"#rrggbbaa\", found " + Describe(*node.value_);
    if (!node.value_->is_string()) node.Fail(expected);
    const std::string& s = node.value_->get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') node.Fail(expected);
    // Starting from ones leaves alpha at 1 for the six-digit form, whose loop fills only three
    // channels.
    glm::vec4 c(1.0f);
    // Length 7 gives 3 bytes and length 9 gives 4. For "#ff8000" the bytes are 255, 128 and 0, so
    // the colour is 1, about 0.502, 0 and alpha 1.
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int byte = 0;
        for (int k = 0; k < 2; ++k) {
            const char ch = s[1 + 2 * i + static_cast<std::size_t>(k)];
            // Stays -1 for a character that is no hex digit, which is how a bad one is noticed
            // below.
            int d = -1;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            if (d < 0) node.Fail(expected);
            byte = byte * 16 + d;
        }
        c[static_cast<int>(i)] = static_cast<float>(byte) / 255.0f;
    }
    return c;
}

glm::vec4 DataNode::ColorOr(const std::string& key, glm::vec4 fallback) const {
    return Has(key) ? Color(key) : fallback;
}
