/*
 * Reads JSON data and reports problems with the file, the place in it and what was expected.
 * ReadDataFile loads the bytes, parses them and applies the matching overrides; a DataNode then
 * wraps the document and is walked down member by member. A node holds only a pointer to its
 * value, plus the file name and JSON pointer for messages, so the document must outlive its nodes.
 * The keyed readers find a member and pass it to the As methods, which check and convert it.
 * Failures throw DataError, except in DataOverride::Parse, which throws std::invalid_argument.
 */
#include "framework/Utilities/DataReader.h"

#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/JsonPointer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace Velmora::Utilities {
namespace {

using nlohmann::json;

// Data files are hand-written and small; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 16u << 20;

std::string Describe(const json& v) {
    std::string text = v.dump();
    // A longer value keeps 37 characters plus the dots, so at most 40 go into a message.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string Number(double v) {
    char text[32];
    // Six significant digits keep ranges short: 0.5 prints as 0.5 and 1000000 as 1e+06.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string Where(const std::string& pointer) {
    return pointer.empty() ? std::string("top level") : pointer;
}

} // namespace

// The base class is built first, so the message reads file and pointer before they are moved into
// the members.
DataError::DataError(std::string file, std::string pointer, const std::string& problem)
    : std::runtime_error(file + ": " + Where(pointer) + ": " + problem)
    , file_(std::move(file))
    , pointer_(std::move(pointer)) {}

DataOverride DataOverride::Parse(std::string_view text) {
    // The slash belongs to the pointer: "store.json:/items/0/price=5" gives "store.json",
    // "/items/0/price" and "5". The equals sign is looked for after the colon, so the file name
    // may contain one, and so may the value, since the first match ends the pointer.
    const auto colon = text.find(":/");
    const auto equals = text.find('=', colon == std::string_view::npos ? 0 : colon);
    // An empty file name is refused here; an empty value passes and is refused by
    // ApplyDataOverride as not being JSON.
    if (colon == 0 || colon == std::string_view::npos || equals == std::string_view::npos)
        throw std::invalid_argument("expected FILE:/json/pointer=VALUE, got '" + std::string(text) + "'");
    return {std::string(text.substr(0, colon)), std::string(text.substr(colon + 1, equals - colon - 1)),
            std::string(text.substr(equals + 1))};
}

bool DataOverride::Matches(const std::string& readFile) const {
    // The added slash makes whole path parts match: "store.json" fits "data/store.json" but not
    // "data/mystore.json".
    return readFile == file || readFile.ends_with("/" + file);
}

void ApplyDataOverride(json& document, const std::string& file, const DataOverride& change) {
    // It throws each time it is called, so the code after a check can rely on what was checked.
    auto fail = [&](const std::string& problem) { throw DataError(file, change.pointer, problem); };
    json value;
    try {
        value = json::parse(change.value);
    } catch (const json::exception&) {
        fail("cannot set '" + change.value + "': not a JSON value (write strings in quotes)");
    }
    json::json_pointer pointer;
    try {
        pointer = json::json_pointer(change.pointer);
    } catch (const json::exception&) {
        fail("cannot set it: not a JSON pointer");
    }
    // The root has no parent to change it in, and back() below needs at least one token.
    if (pointer.empty()) fail("cannot set the whole file");
    const json::json_pointer parentPointer = pointer.parent_pointer();
    const std::string last = pointer.back();
    json* parent = nullptr;
    try {
        // at() throws on a missing step instead of creating it, so a mistyped path cannot add new
        // parents to the document.
        parent = &document.at(parentPointer);
    } catch (const json::exception&) {
        fail("cannot set it: " + Where(parentPointer.to_string()) + " does not exist");
    }
    // The last name may be new, in which case the member is added. A reader that calls CheckKeys
    // will still refuse a name it does not know.
    if (parent->is_object()) {
        (*parent)[last] = std::move(value);
        return;
    }
    if (!parent->is_array()) fail("cannot set it: " + Where(parentPointer.to_string()) + " holds no members");
    std::size_t index = 0;
    for (char c : last) {
        // The size test before each step stops long digit strings from overflowing. With 3
        // elements, "12" becomes 12 and is refused after the loop, while "120" is refused at its
        // third digit. A "-", which means past the end in a JSON pointer, is not a digit and fails
        // too, so arrays cannot grow.
        if (c < '0' || c > '9' || index > parent->size()) fail("cannot set it: no such element");
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    if (last.empty() || index >= parent->size()) fail("cannot set it: no such element");
    (*parent)[index] = std::move(value);
}

json ParseData(std::string_view text, const std::string& source) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) { // syntax errors, and numbers beyond double range such as 1e400
        throw DataError(source, "", std::string("is not valid JSON: ") + e.what());
    }
}

json ReadDataFile(const std::filesystem::path& path, const DataOverrides& overrides) {
    const std::string file = path.string();
    auto bytes = Serialization::ReadFileBytes(path, kMaxFileBytes);
    if (!bytes) {
        // The reader's message starts with the path, which the DataError already names.
        std::string problem = bytes.error().message;
        if (problem.starts_with(file + ": ")) problem.erase(0, file.size() + 2);
        throw DataError(file, "", problem);
    }
    json document =
        ParseData(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file);
    // Applied in list order, so of two overrides for the same place the later one stays. Those for
    // other files are passed over.
    for (const DataOverride& change : overrides)
        if (change.Matches(file)) ApplyDataOverride(document, file, change);
    return document;
}

DataNode::DataNode(const json& value, std::string file, std::string pointer)
    : value_(&value)
    , file_(std::move(file))
    , pointer_(std::move(pointer)) {}

// Does not return. Its callers carry on below the call as if their check had passed, so it must
// keep throwing.
void DataNode::Fail(const std::string& problem) const {
    throw DataError(file_, pointer_, problem);
}

// The key need not exist: a missing or unknown member is reported at its own place, such as
// /items/0/price, not at the object around it.
void DataNode::FailAt(const std::string& key, const std::string& problem) const {
    throw DataError(file_, Serialization::JsonPointerChild(pointer_, key), problem);
}

void DataNode::Expected(const std::string& what) const {
    Fail("expected " + what + ", got " + Describe(*value_));
}

// A member holding null counts as present, so the readers with a fallback refuse it by type. A
// node that is not an object has no members, and they return the fallback.
bool DataNode::Has(const std::string& key) const {
    return value_->is_object() && value_->contains(key);
}

DataNode DataNode::Member(const std::string& key) const {
    if (!value_->is_object()) Expected("an object with the member \"" + key + "\"");
    auto it = value_->find(key);
    if (it == value_->end()) FailAt(key, "missing");
    return DataNode(*it, file_, Serialization::JsonPointerChild(pointer_, key));
}

DataNode DataNode::Object(const std::string& key) const {
    DataNode node = Member(key);
    if (!node.value_->is_object()) node.Expected("an object");
    return node;
}

DataNode DataNode::Array(const std::string& key) const {
    DataNode node = Member(key);
    if (!node.value_->is_array()) node.Expected("an array");
    return node;
}

DataNode DataNode::Array(const std::string& key, std::size_t minSize, std::size_t maxSize) const {
    DataNode node = Array(key);
    if (node.size() < minSize || node.size() > maxSize)
        node.Fail("expected " + std::to_string(minSize) + " to " + std::to_string(maxSize) +
                  " elements, got " + std::to_string(node.size()));
    return node;
}

void DataNode::CheckKeys(std::initializer_list<std::string_view> keys) const {
    if (!value_->is_object()) Expected("an object");
    for (const auto& [key, item] : value_->items()) {
        // Only extra keys are caught here; an absent one shows up when Member asks for it.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        std::string list;
        for (std::string_view k : keys)
            list += (list.empty() ? "" : ", ") + std::string(k);
        FailAt(key, "unknown member (expected one of " + list + ")");
    }
}

std::size_t DataNode::size() const {
    // An object also has a size in the JSON library, but it gives 0 here, so a loop over a node
    // runs for arrays only.
    return value_->is_array() ? value_->size() : 0;
}

// Checks nothing: callers must have made sure that this is an array and the index is in range,
// since the library's const access past the end is undefined. Digits need no escaping in a JSON
// pointer, so the index is simply appended.
DataNode DataNode::Element(std::size_t index) const {
    return DataNode((*value_)[index], file_, pointer_ + "/" + std::to_string(index));
}

DataNode DataNode::operator[](std::size_t index) const {
    if (!value_->is_array() || index >= value_->size())
        Expected("an array with an element " + std::to_string(index));
    return Element(index);
}

float DataNode::AsFloat(float min, float max) const {
    const std::string expected = "a number from " + Number(min) + " to " + Number(max);
    if (!value_->is_number()) Expected(expected);
    // Compared as double, so a value beyond float range is refused instead of becoming infinite.
    const double v = value_->get<double>();
    // Written as "not inside" so that NaN, which fails every comparison, is refused as well.
    if (!(v >= double(min) && v <= double(max))) Expected(expected);
    return static_cast<float>(v);
}

int DataNode::AsInt(int min, int max) const {
    const std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // The stored type decides, not the value: 5.0 is held as a floating-point number and is
    // refused.
    if (!value_->is_number_integer()) Expected(expected);
    // Tested before the conversion below, where 18446744073709551615 would turn into -1 and could
    // pass a range that includes it. A negative max is handled first, because as an unsigned
    // number it would be huge and let everything through.
    if (value_->is_number_unsigned() && (max < 0 || value_->get<std::uint64_t>() > std::uint64_t(max)))
        Expected(expected);
    const auto v = value_->get<std::int64_t>();
    if (v < min || v > max) Expected(expected);
    return static_cast<int>(v);
}

bool DataNode::AsBool() const {
    if (!value_->is_boolean()) Expected("true or false");
    return value_->get<bool>();
}

std::string DataNode::AsText() const {
    if (!value_->is_string()) Expected("a string");
    return value_->get<std::string>();
}

std::string DataNode::AsString() const {
    // This is what sets it apart from AsText, which accepts "".
    if (!value_->is_string() || value_->get_ref<const std::string&>().empty()) Expected("a non-empty string");
    return value_->get<std::string>();
}

glm::vec3 DataNode::AsVec3(float min, float max) const {
    if (!value_->is_array() || value_->size() != 3) Expected("an array of 3 numbers [x, y, z]");
    return {Element(0).AsFloat(min, max), Element(1).AsFloat(min, max), Element(2).AsFloat(min, max)};
}

glm::vec4 DataNode::AsColor() const {
    const std::string expected = "a colour \"#rrggbb\" or \"#rrggbbaa\"";
    if (!value_->is_string()) Expected(expected);
    const std::string& s = value_->get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Expected(expected);
    // Alpha starts at 1, so the six-digit form is opaque.
    glm::vec4 c(1.0f);
    // One turn per pair of digits, 3 or 4 in all. In "#ff8000" the pair for i = 1 starts at s[3]:
    // '8' gives 8, then '0' gives 8 * 16 + 0 = 128, and green becomes 128 / 255, about 0.502.
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int byte = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const char ch = s[1 + 2 * i + k];
            int d = -1;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            if (d < 0) Expected(expected);
            byte = byte * 16 + d;
        }
        c[static_cast<int>(i)] = static_cast<float>(byte) / 255.0f;
    }
    return c;
}

float DataNode::Float(const std::string& key, float min, float max) const {
    return Member(key).AsFloat(min, max);
}

// The fallback is returned without a range check, while a member that is present must pass it or
// the read fails.
float DataNode::FloatOr(const std::string& key, float fallback, float min, float max) const {
    return Has(key) ? Float(key, min, max) : fallback;
}

int DataNode::Int(const std::string& key, int min, int max) const {
    return Member(key).AsInt(min, max);
}

bool DataNode::Bool(const std::string& key) const {
    return Member(key).AsBool();
}

bool DataNode::BoolOr(const std::string& key, bool fallback) const {
    return Has(key) ? Bool(key) : fallback;
}

std::string DataNode::String(const std::string& key) const {
    return Member(key).AsString();
}

std::string DataNode::TextOr(const std::string& key, const std::string& fallback) const {
    return Has(key) ? Member(key).AsText() : fallback;
}

// The file's pair is [x, z], and z lands in the vector's y.
glm::vec2 DataNode::Vec2(const std::string& key, float min, float max) const {
    DataNode node = Member(key);
    if (!node.value_->is_array() || node.value_->size() != 2) node.Expected("an array of 2 numbers [x, z]");
    return {node.Element(0).AsFloat(min, max), node.Element(1).AsFloat(min, max)};
}

glm::vec3 DataNode::Vec3(const std::string& key, float min, float max) const {
    return Member(key).AsVec3(min, max);
}

glm::vec4 DataNode::Color(const std::string& key) const {
    return Member(key).AsColor();
}

glm::vec4 DataNode::ColorOr(const std::string& key, glm::vec4 fallback) const {
    return Has(key) ? Color(key) : fallback;
}

} // namespace Velmora::Utilities
