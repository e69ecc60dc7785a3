/*
 * Checks how JSON data is read and how its errors are worded, in three steps: typed access through
 * DataNode, loading through ReadDataFile, and changes through DataOverride::Parse followed by
 * ApplyDataOverride. Most cases sit in tables that pair an action with a fragment of the expected
 * message, and ErrorOf turns the thrown error into text for the comparison.
 */
#include "framework/Utilities/DataReader.h"

#include "support/SceneFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Velmora::Utilities;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Catches DataError alone, so an exception of another type escapes and fails the test. The text
// for an accepted read matches none of the expected messages, so a missing error fails too.
std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const DataError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(DataReaderTest, ValuesOutOfKindOrRangeAreNamedByPointerValueAndRange) {
    // The key "a/b" holds a slash, which a JSON pointer writes as ~1, hence "/a~1b" in the
    // messages. "big" is the largest unsigned 64-bit value, and 1e39 fits a double but not a
    // float.
    const json doc = json::parse(R"({"a/b": {"n": 2.5, "big": 18446744073709551615, "far": 1e39,
        "list": [1, 2, 3], "hex": "#12345g", "rgb": [1, 0, 0], "empty": ""}})");
    const DataNode root(doc, "d.json");
    const DataNode node = root.Object("a/b");
    // Values are refused, not rounded or clamped: 2.5 does not become 2. Element 3 is one past the
    // end of a three-element list. The json type keeps its keys sorted, so "big" is the first
    // member CheckKeys meets that is not allowed.
    const struct {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {[&] { node.Int("n", 0, 9); }, "d.json: /a~1b/n: expected a whole number from 0 to 9, got 2.5"},
        {[&] { node.Int("big", 0, 9); },
         "/a~1b/big: expected a whole number from 0 to 9, got 18446744073709551615"},
        {[&] { node.Float("far", -1e6f, 1e6f); },
         "/a~1b/far: expected a number from -1e+06 to 1e+06, got 1e+39"},
        {[&] { node.Vec2("list", 0, 9); }, "/a~1b/list: expected an array of 2 numbers"},
        {[&] { node.Array("list", 4, 8); }, "/a~1b/list: expected 4 to 8 elements, got 3"},
        {[&] { node.Array("list")[3]; }, "/a~1b/list: expected an array with an element 3"},
        {[&] { node.Color("hex"); },
         "/a~1b/hex: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12345g\""},
        {[&] { node.Color("rgb"); }, "/a~1b/rgb: expected a colour"},
        {[&] { node.String("empty"); }, "/a~1b/empty: expected a non-empty string, got \"\""},
        {[&] { node.Bool("gone"); }, "/a~1b/gone: missing"},
        {[&] { node.CheckKeys({"n"}); }, "/a~1b/big: unknown member (expected one of n)"},
        {[&] { root.Object("a/b").Object("n"); }, "/a~1b/n: expected an object, got 2.5"},
    };
    for (const auto& c : cases)
        EXPECT_NE(ErrorOf(c.read).find(c.message), std::string::npos) << ErrorOf(c.read);
    const json good = json::parse(R"({"c": "#ff000080", "n": 7})");
    const DataNode ok(good, "d.json");
    // The alpha byte 0x80 gives 128/255. ColorOr returns its default for a key that is absent.
    EXPECT_EQ(ok.Color("c"), glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(ok.ColorOr("none", glm::vec4(0.5f)), glm::vec4(0.5f));
    EXPECT_EQ(ok.Int("n", 0, 9), 7);
}

TEST(DataReaderTest, EveryFailureToReadAFileIsADataErrorNamingIt) {
    Velmora::Testing::TempDir dir;
    const fs::path folder = dir.path() / "folder.json";
    fs::create_directory(folder);
    const fs::path huge = dir.path() / "huge.json";
    // The file has to exist before it can be resized. 17 << 20 is 17825792 bytes, just over the
    // limit of 16777216, which is 16 << 20.
    std::ofstream(huge).close();
    fs::resize_file(huge, 17u << 20); // sparse: costs no disk
    const fs::path overflow = dir.path() / "overflow.json";
    // Correct JSON grammar, but the number is too large for a double, so parsing fails as it does
    // for the cut-off text below.
    std::ofstream(overflow) << R"({"x": 1e400})";
    const fs::path broken = dir.path() / "broken.json";
    std::ofstream(broken) << R"({"x": )";
    // The device file never ends, so it has to be refused by its kind and not after reading. "top
    // level" stands where a pointer would be, as these errors concern the whole file.
    const struct {
        fs::path file;
        const char* message;
    } cases[] = {
        {dir.path() / "none.json", "none.json: top level: there is no such file"},
        {folder, "folder.json: top level: expected a file, got a directory"},
        {"/dev/zero", "/dev/zero: top level: expected a regular file"},
        {huge, "huge.json: top level: expected at most 16777216 bytes, got 17825792"},
        {overflow, "overflow.json: top level: is not valid JSON"},
        {broken, "broken.json: top level: is not valid JSON"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf([&] { ReadDataFile(c.file); });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(DataReaderTest, OverridesReplaceOrAddValuesAndRefuseWhatNamesNothing) {
    // The value stays as raw text here; it is parsed as JSON when the override is applied.
    const DataOverride parsed = DataOverride::Parse("shop/tuning.json:/store/price=4");
    EXPECT_EQ(parsed.file, "shop/tuning.json");
    EXPECT_EQ(parsed.pointer, "/store/price");
    EXPECT_EQ(parsed.value, "4");
    EXPECT_TRUE(parsed.Matches("assets/shop/tuning.json"));
    // The path ends with the same characters, but the match must begin at a folder boundary, so
    // "myshop" does not count as "shop".
    EXPECT_FALSE(parsed.Matches("assets/myshop/tuning.json"));
    // These lack a pointer, a value, a file name and the colon, in that order. A malformed
    // override is an invalid_argument, not a DataError.
    for (const char* bad : {"tuning.json", "tuning.json:/store/price", ":/x=1", "/x=1"})
        EXPECT_THROW(DataOverride::Parse(bad), std::invalid_argument) << bad;

    json doc = json::parse(R"({"store": {"price": 1}, "list": [1, 2], "n": 3})");
    // Applied in turn to the same document: one replaces a member, one adds a member, and one
    // swaps an array element for a value of another kind.
    for (const char* change : {"t.json:/store/price=4", "t.json:/store/new=\"a\"", "t.json:/list/1=[5]"})
        ApplyDataOverride(doc, "t.json", DataOverride::Parse(change));
    EXPECT_EQ(doc, json::parse(R"({"store": {"price": 4, "new": "a"}, "list": [1, [5]], "n": 3})"));

    // The parent must already exist and hold members or elements. Index 2 is one past the end of
    // the list and does not append. "~2" is no valid escape, since a JSON pointer knows just ~0
    // and ~1.
    const struct {
        const char* change;
        const char* message;
    } refused[] = {
        {"t.json:/store/price=abc", "t.json: /store/price: cannot set 'abc': not a JSON value"},
        {"t.json:/shop/price=4", "/shop/price: cannot set it: /shop does not exist"},
        {"t.json:/list/2=4", "/list/2: cannot set it: no such element"},
        {"t.json:/list/x=4", "/list/x: cannot set it: no such element"},
        {"t.json:/n/x=4", "/n/x: cannot set it: /n holds no members"},
        {"t.json:/store/~2=4", "cannot set it: not a JSON pointer"},
    };
    for (const auto& c : refused) {
        const std::string error =
            ErrorOf([&] { ApplyDataOverride(doc, "t.json", DataOverride::Parse(c.change)); });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
