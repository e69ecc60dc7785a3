/*
 * Checks the JSON form of a save document: its exact shape, the text of its floats, and the errors
 * for input that does not fit. The tests turn a document into JSON with SaveToJson and read it
 * back with SaveFromJson or SaveFromJsonText, then compare it with the original. Reading JSON is
 * strict about types and fields but not about field order, while writing has one fixed order.
 * Error tests check the path that names the faulty spot.
 */
#include "engine/serialization/SaveJson.h"

#include "tests/engine/serialization/SampleSaves.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace Velmora::Serialization {
namespace {

using Json = nlohmann::ordered_json;

// The three floats end up in position; rotation stays null, so each document also takes a null
// record field through JSON.
SaveDocument WithVector(float x, float y, float z) {
    SaveDocument doc;
    doc["p"]["PlayerMovement"] =
        Record{"PlayerMovement+MovementSaveData",
               {{"position", Box<Record>(MakeVector3Record(x, y, z))}, {"rotation", nullptr}}};
    return doc;
}

TEST(SaveJson, ShapeKeepsTypeFirstAndFieldsInDeclarationOrder) {
    const Json j = SaveToJson(Samples::FullGame());
    const Json& m = j["player"]["PlayerMovement"];
    ASSERT_TRUE(m.is_object());
    EXPECT_EQ(m.begin().key(), "$type");
    // The comparison is on text, so it also fixes the order of fields, which the ordered JSON type
    // keeps as inserted, and the way whole floats are written: 0.0 and not 0.
    EXPECT_EQ(
        m.dump(),
        R"({"$type":"PlayerMovement+MovementSaveData","position":{"$type":"Velmora.Utilities.SerializableVector3","x":3.25,"y":0.0,"z":-7.5},"rotation":{"$type":"Velmora.Utilities.SerializableVector3","x":0.0,"y":90.0,"z":0.0}})");
    EXPECT_EQ(j["player"]["Velmora.Currency.CurrencyManager"], 1234);
    EXPECT_EQ(j["store"]["Velmora.Store.StoreUI"].dump(), R"(["hat-red","apron-blue","mug-gold"])");
    EXPECT_EQ(j["unlock-0"]["EntityUnlocker"].dump(),
              R"({"$type":"EntityUnlocker+SaveData","discovered":true,"remainingPrice":0})");
    auto back = SaveFromJson(j);
    ASSERT_TRUE(back.ok()) << back.error().ToString();
    EXPECT_EQ(*back, Samples::FullGame());
}

TEST(SaveJson, FloatsUseTheShortestTextThatReadsBack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Widened to double, 0.1f would print as 0.10000000149011612, so the writer has to look for
    // the shortest text of the float itself. JSON has no number for NaN or the infinities, which
    // is why they appear as strings.
    const Json j = SaveToJson(WithVector(0.1f, -0.0f, nan));
    EXPECT_EQ(j["p"]["PlayerMovement"]["position"].dump(),
              R"({"$type":"Velmora.Utilities.SerializableVector3","x":0.1,"y":-0.0,"z":"NaN"})");
    EXPECT_EQ(
        SaveToJson(WithVector(inf, -inf, 1e-45f))["p"]["PlayerMovement"]["position"].dump(),
        R"({"$type":"Velmora.Utilities.SerializableVector3","x":"Infinity","y":"-Infinity","z":1e-45})");

    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<float> values = {std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 16777217.0f,
                                 3.4028235e38f,
                                 -0.0f,
                                 nan,
                                 -inf};
    // Any 32-bit pattern may come up, including subnormals, infinities and NaNs with various
    // payloads.
    for (int i = 0; i < 2000; ++i)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));
    for (std::size_t i = 0; i < values.size(); i += 3) {
        // Values are taken three at a time. There are 2009 of them, so the last round starts at
        // 2007 and has only two left; the index is capped at 2008 and z repeats y.
        const float x = values[i], y = values[std::min(i + 1, values.size() - 1)],
                    z = values[std::min(i + 2, values.size() - 1)];
        const SaveDocument doc = WithVector(x, y, z);
        auto back = SaveFromJsonText(SaveToJson(doc).dump());
        ASSERT_TRUE(back.ok()) << back.error().ToString();
        const auto& v =
            *std::get<Box<Record>>(*std::get<Record>(back->at("p").at("PlayerMovement")).Get("position"));
        for (auto [name, want] : {std::pair{"x", x}, std::pair{"y", y}, std::pair{"z", z}}) {
            const float got = std::get<float>(*v.Get(name));
            // The text "NaN" carries no payload, so a NaN only has to come back as some NaN. The
            // others are compared by bits, because == would let -0.0 come back as 0.0.
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << want;
        }
    }
}

TEST(SaveJson, BadShapesNameTheJsonPath) {
    struct Case {
        const char* json;
        const char* path;
    };
    // Paths follow JSON Pointer, where a slash inside a key becomes ~1: the key e/1 gives e~11. A
    // missing field or $type is reported at the path it would have had, and an extra field at its
    // own. The numbers sit just past a limit: 2147483648 is one above the largest Int32, and 1e39
    // exceeds the largest float, about 3.4e38. Values are not converted to fit, so 1 is no bool,
    // 1.5 no integer and "nan" is not the accepted "NaN".
    const Case cases[] = {
        {R"([1])", "/"},
        {R"({"e": 3})", "/e"},
        {R"({"e": {"MoneyZone": 2147483648}})", "/e/MoneyZone"},
        {R"({"e": {"MoneyZone": 1.5}})", "/e/MoneyZone"},
        {R"({"e": {"S": ["a", 3]}})", "/e/S/1"},
        {R"({"e": {"X": {"$type": "Nope"}}})", "/e/X/$type"},
        {R"({"e": {"X": {"discovered": true}}})", "/e/X/$type"},
        {R"({"e": {"U": {"$type": "EntityUnlocker+SaveData", "discovered": 1, "remainingPrice": 2}}})",
         "/e/U/discovered"},
        {R"({"e": {"U": {"$type": "EntityUnlocker+SaveData", "discovered": true}}})", "/e/U/remainingPrice"},
        {R"({"e": {"U": {"$type": "EntityUnlocker+SaveData", "discovered": true, "remainingPrice": 1, "x": 0}}})",
         "/e/U/x"},
        {R"({"e/1": {"P": {"$type": "PlayerMovement+MovementSaveData", "rotation": null,
             "position": {"$type": "Velmora.Utilities.SerializableVector3", "x": "nan", "y": 0, "z": 0}}}})",
         "/e~11/P/position/x"},
        {R"({"e": {"P": {"$type": "PlayerMovement+MovementSaveData", "rotation": null,
             "position": {"$type": "EntityUnlocker+SaveData", "discovered": true, "remainingPrice": 1}}}})",
         "/e/P/position/$type"},
        {R"({"e": {"P": {"$type": "PlayerMovement+MovementSaveData", "rotation": null,
             "position": {"$type": "Velmora.Utilities.SerializableVector3", "x": 1e39, "y": 0, "z": 0}}}})",
         "/e/P/position/x"},
    };
    for (const auto& c : cases) {
        auto r = SaveFromJsonText(c.json);
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_EQ(r.error().path, c.path) << c.json << " -> " << r.error().ToString();
    }
    // Text that does not parse has no place in a document to name, so the message is checked here
    // instead of the path.
    auto syntax = SaveFromJsonText("{\"e\": {");
    ASSERT_FALSE(syntax.ok());
    EXPECT_NE(syntax.error().message.find("invalid JSON"), std::string::npos);
}

TEST(SaveJson, RecordFieldsAreMatchedByName) {
    // The fields come in reverse and $type comes last, so the reader must find the type before it
    // interprets the other fields, and cannot rely on the order that SaveToJson writes.
    auto r = SaveFromJsonText(
        R"({"e": {"U": {"remainingPrice": 9, "discovered": false, "$type": "EntityUnlocker+SaveData"}}})");
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    EXPECT_EQ(std::get<Record>(r->at("e").at("U")), Samples::Unlocker(false, 9));
}

// The save tools carry a newer version's record they cannot show field by field: dump, then write, keeps it.
TEST(SaveJson, AnUnknownRecordTravelsAsOpaqueAndComesBackTheSame) {
    SaveDocument doc = Samples::FullGame();
    doc["newer"]["NewThing"] = Samples::NewerRecord();
    const Json j = SaveToJson(doc);
    // The marker shows that the record took the opaque route and was not written field by field
    // under $type.
    ASSERT_TRUE(j["newer"]["NewThing"].contains("$opaque"));
    auto back = SaveFromJsonText(j.dump(2));
    ASSERT_TRUE(back.ok()) << back.error().ToString();
    EXPECT_EQ(*back, doc);
    // Writing the restored document again must give the same JSON, so repeated dumps and writes do
    // not alter the opaque data.
    EXPECT_EQ(SaveToJson(*back), j);
}

} // namespace
} // namespace Velmora::Serialization
