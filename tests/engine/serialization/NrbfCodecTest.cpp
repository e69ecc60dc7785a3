/*
 * Checks the binary save codec in both directions. Document tests go through WriteSave and
 * ReadSave, mostly by way of the Encode and Decode helpers, and compare the result with the
 * document they began with. Lower tests either write a stream record by record with Stream and the
 * small writer functions, or take a tree from TreeFromDocument, change one member and pass it
 * through EncodeNrbf and DecodeNrbf. The rejection tests match paths and message fragments
 * literally, so rewording a decoder error means changing them here.
 */
#include "engine/serialization/ByteWriter.h"
#include "engine/serialization/NrbfDecoder.h"
#include "engine/serialization/NrbfEncoder.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "tests/engine/serialization/SampleSaves.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Velmora::Serialization {
namespace {

using Samples::PairWithKey;

constexpr std::uint8_t Byte(RecordKind kind) {
    return static_cast<std::uint8_t>(kind);
}

const RecordRegistry& Reg() {
    return RecordRegistry::Game();
}

// A failure is recorded without ending the test, because the fatal ASSERT macros cannot be used in
// a function that returns a value. The caller goes on with an empty vector, so later mismatches
// may only follow from the first.
std::vector<std::uint8_t> Encode(const SaveDocument& doc) {
    auto bytes = WriteSave(doc);
    EXPECT_TRUE(bytes.ok()) << bytes.error().ToString();
    return bytes.ok() ? *bytes : std::vector<std::uint8_t>{};
}

SaveDocument Decode(const std::vector<std::uint8_t>& bytes) {
    auto doc = ReadSave(bytes);
    EXPECT_TRUE(doc.ok()) << doc.error().ToString();
    return doc.ok() ? *doc : SaveDocument{};
}

TEST(NrbfCodec, FullGameSaveRoundTripsAndReencodesToTheSameBytes) {
    const SaveDocument doc = Samples::FullGame();
    const auto bytes = Encode(doc);
    EXPECT_EQ(Decode(bytes), doc);
    // Equal documents alone would not show that the writer is deterministic, so the decoded
    // document must also encode to the same bytes.
    EXPECT_EQ(Encode(Decode(bytes)), bytes);
    // The header takes 17 bytes, one kind byte and four 32-bit integers, so a longer stream also
    // holds content.
    ASSERT_GT(bytes.size(), 17u);
    EXPECT_EQ(bytes.front(), Byte(RecordKind::Header));
    EXPECT_EQ(bytes.back(), Byte(RecordKind::MessageEnd));
}

TEST(NrbfCodec, EmptyDocumentAndEmptyEntityRoundTrip) {
    SaveDocument doc;
    EXPECT_EQ(Decode(Encode(doc)), doc);
    doc["nothing-here"];
    EXPECT_EQ(Decode(Encode(doc)), doc);
    // No bytes at all read as an empty save here, although DecodeNrbf treats the same input as an
    // error in the truncation test.
    EXPECT_TRUE(ReadSave({})->empty());
}

TEST(NrbfCodec, EdgeValuesSurvive) {
    SaveDocument doc;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    doc["floats"]["PlayerMovement"] =
        Record{"PlayerMovement+MovementSaveData",
               {{"position", Box<Record>(MakeVector3Record(nan, -0.0f, inf))},
                {"rotation", Box<Record>(MakeVector3Record(std::numeric_limits<float>::denorm_min(), -inf,
                                                           std::numeric_limits<float>::max()))}}};
    doc["nulls"]["PlayerMovement"] =
        Record{"PlayerMovement+MovementSaveData", {{"position", nullptr}, {"rotation", nullptr}}};
    doc["ints"]["MoneyZone"] = std::numeric_limits<std::int32_t>::min();
    doc["ints"]["TutorialManager"] = std::numeric_limits<std::int32_t>::max();
    doc["ints"]["EntityUnlocker"] = Samples::Unlocker(false, std::numeric_limits<std::int32_t>::min());
    // The lengths sit at the steps of the length prefix, which carries seven bits per byte: one
    // byte reaches 127 and two reach 16383, so 128 and 200 need two and 16384 needs three. The
    // empty string must stay distinct from the nulls, which occur both singly and as a run of two.
    doc[std::string(200, 'k')]["Velmora.Store.StoreUI"] = StringList{
        {std::string(128, 'a'), std::nullopt, std::string(16384, 'b'), "", std::nullopt, std::nullopt}};
    // The text mixes characters of two, three and four UTF-8 bytes, so a length counted in
    // characters would misplace what follows.
    doc["ünïcødé-日本-🙂"]["Velmora.Store.StoreUI"] = StringList{{"☕", "ü"}};
    const SaveDocument back = Decode(Encode(doc));
    // The position holds a NaN, so this passes only if document equality accepts NaN against NaN,
    // unlike the built-in float comparison.
    EXPECT_EQ(back, doc);
    const auto& pos =
        *std::get<Box<Record>>(*std::get<Record>(back.at("floats").at("PlayerMovement")).Get("position"));
    EXPECT_TRUE(std::isnan(std::get<float>(*pos.Get("x"))));
    // Plain floats compare -0.0f equal to 0.0f, so the sign is checked on its own.
    EXPECT_TRUE(std::signbit(std::get<float>(*pos.Get("y"))));
}

TEST(NrbfCodec, SharedStringsAreWrittenOnce) {
    SaveDocument doc;
    for (int i = 0; i < 20; ++i)
        doc["m" + std::to_string(i)]["MoneyZone"] = i;
    const auto bytes = Encode(doc);
    const std::string text(bytes.begin(), bytes.end());
    std::size_t count = 0;
    for (auto p = text.find("MoneyZone"); p != std::string::npos; p = text.find("MoneyZone", p + 1))
        ++count;
    EXPECT_EQ(count, 1u);
}

TEST(NrbfCodec, RejectsStatesOfUnregisteredRecordTypesAndBadRecords) {
    SaveDocument doc;
    // An unregistered type is refused when given as a Record; such data travels as an OpaqueValue
    // instead. The path stops at the state, since no single field is at fault.
    doc["e"]["X"] = Record{"Some+Other", {}};
    auto r = WriteSave(doc);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().path, "/e/X");

    doc.clear();
    // This type is registered, but discovered holds the integer 3 instead of a bool, so the path
    // reaches down to the field.
    doc["e"]["EntityUnlocker"] =
        Record{"EntityUnlocker+SaveData", {{"discovered", 3}, {"remainingPrice", 1}}};
    r = WriteSave(doc);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().path, "/e/EntityUnlocker/discovered");
}

// Every prefix of a valid stream is rejected with an offset inside the input, never a crash.
TEST(NrbfDecoder, EveryTruncationIsAnErrorWithAnOffset) {
    const auto bytes = Encode(Samples::FullGame());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        auto tree = DecodeNrbf(cut, Reg());
        ASSERT_FALSE(tree.ok()) << "prefix of " << n << " bytes decoded";
        EXPECT_LE(tree.error().offset, n);
    }
}

// Each byte is changed once in its lowest bit and once in all eight. Some changes, such as one
// inside a float, still leave a readable stream, so success is allowed and only a failure has its
// offset checked.
TEST(NrbfDecoder, SingleByteCorruptionsNeverCrash) {
    const auto bytes = Encode(Samples::FullGame());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (std::uint8_t x : {std::uint8_t{0x01}, std::uint8_t{0xFF}}) {
            auto copy = bytes;
            copy[i] ^= x;
            auto doc = ReadSave(copy);
            if (!doc.ok()) {
                EXPECT_LE(doc.error().offset, copy.size());
            }
        }
}

// Hand-built streams for the rejections that matter.
struct Stream {
    ByteWriter w;
    // The header names object 1 as the root, so the streams built on it give their outermost
    // object that id.
    Stream() {
        w.U8(Byte(RecordKind::Header));
        w.I32(1);
        w.I32(-1);
        w.I32(1);
        w.I32(0);
    }
    // Each call appends another end marker, so call it once, after the last record.
    std::vector<std::uint8_t> End() {
        w.U8(Byte(RecordKind::MessageEnd));
        return w.Bytes();
    }
};

// Stops after the library id; the three member values must follow, normally through Floats. The
// library record should already be in the stream under the same id. Another zType changes only the
// declared type of z, which lets a case disagree with the registered layout.
void Vector3Class(ByteWriter& w, std::int32_t id, std::int32_t lib, const char* name = TypeNames::kVector3,
                  std::uint8_t zType = 11) {
    w.U8(Byte(RecordKind::ClassWithMembersAndTypes));
    w.I32(id);
    w.String(name);
    w.I32(3);
    w.String("x");
    w.String("y");
    w.String("z");
    // The format lists the kinds of all members first and their primitive types afterwards, not
    // one pair per member.
    w.U8(0);
    w.U8(0);
    w.U8(0);
    w.U8(11);
    w.U8(11);
    w.U8(zType);
    w.I32(lib);
}

void Library(ByteWriter& w, std::int32_t id, const char* name = TypeNames::kGameLibrary) {
    w.U8(Byte(RecordKind::BinaryLibrary));
    w.I32(id);
    w.String(name);
}

void Floats(ByteWriter& w, int n) {
    for (int i = 0; i < n; ++i)
        w.Raw(std::bit_cast<std::uint32_t>(1.0f), 4);
}

struct RejectCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message; // a part of the expected message
};

std::vector<RejectCase> RejectCases() {
    std::vector<RejectCase> cases;
    {
        Stream s;
        Library(s.w, 2);
        Vector3Class(s.w, 1, 2);
        Floats(s.w, 3);
        // The untouched stream must decode first; otherwise its two variants could be rejected for
        // an unrelated reason.
        auto ok = s.End();
        EXPECT_TRUE(DecodeNrbf(ok, Reg()).ok()) << DecodeNrbf(ok, Reg()).error().ToString();
        auto trailing = ok;
        trailing.push_back(0);
        cases.push_back({"trailing bytes", trailing, "after the message end"});
        auto badHeader = ok;
        badHeader[0] = 7;
        cases.push_back({"header", badHeader, "stream header"});
    }
    {
        // A game class without member types cannot be carried without knowing it.
        Stream s;
        Library(s.w, 2);
        s.w.U8(Byte(RecordKind::ClassWithMembers));
        s.w.I32(1);
        s.w.String("NewThing+NewData");
        s.w.I32(1);
        s.w.String("level");
        // The library id 2 is followed directly by the value 5. With no declared type, nothing in
        // the stream says that level takes four bytes, so the decoder cannot tell where the record
        // ends.
        s.w.I32(2);
        s.w.I32(5);
        cases.push_back({"unregistered type without member types", s.End(), "without member types"});
    }
    {
        // An unregistered record that claims more members than the input holds allocates nothing for them.
        Stream s;
        Library(s.w, 2);
        s.w.U8(Byte(RecordKind::ClassWithMembersAndTypes));
        s.w.I32(1);
        s.w.String("NewThing+NewData");
        // The count claims 2147483632 members while only the end marker follows, so it must be
        // checked against the remaining bytes before space is reserved.
        s.w.I32(0x7FFFFFF0);
        cases.push_back({"unregistered type with a huge member count", s.End(), "more than the input"});
    }
    {
        Stream s;
        Library(s.w, 2);
        // Type 8 declares z as Int32. That is as wide as a float, so the values line up either way
        // and only the comparison with the registered type can catch the difference.
        Vector3Class(s.w, 1, 2, TypeNames::kVector3, 8);
        Floats(s.w, 3);
        cases.push_back({"mistyped member", s.End(), "declared as primitive Int32"});
    }
    {
        Stream s;
        Vector3Class(s.w, 1, 9);
        Floats(s.w, 3);
        cases.push_back({"undefined library", s.End(), "library id 9"});
    }
    {
        Stream s;
        s.w.U8(Byte(RecordKind::ArraySingleObject));
        s.w.I32(1);
        s.w.I32(2);
        // A reference may point to an object that comes later in the stream, so an unknown id such
        // as 77 can be judged only once everything has been read.
        s.w.U8(Byte(RecordKind::MemberReference));
        s.w.I32(77);
        s.w.U8(Byte(RecordKind::ObjectNull));
        cases.push_back({"dangling reference", s.End(), "never defines"});
    }
    {
        Stream s;
        s.w.U8(Byte(RecordKind::ArraySingleObject));
        s.w.I32(1);
        // The null run is exactly as long as the array, so the item counts agree. The whole stream
        // has 32 bytes yet asks for 2147483647 items, and that disproportion is what must be
        // refused.
        s.w.I32(0x7FFFFFFF);
        s.w.U8(Byte(RecordKind::ObjectNullMultiple));
        s.w.I32(0x7FFFFFFF);
        cases.push_back({"null run beyond the input's size", s.End(), "far more memory"});
    }
    {
        Stream s;
        s.w.U8(Byte(RecordKind::ArraySingleObject));
        s.w.I32(1);
        s.w.I32(2);
        s.w.U8(Byte(RecordKind::ObjectNullMultiple256));
        s.w.U8(3);
        cases.push_back({"null run longer than the array", s.End(), "items left"});
    }
    {
        Stream s;
        s.w.U8(Byte(RecordKind::ArraySingleString));
        s.w.I32(1);
        s.w.I32(1);
        s.w.U8(Byte(RecordKind::BinaryObjectString));
        s.w.I32(2);
        // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte, which would lie
        // between 0x80 and 0xBF.
        s.w.String("\xC3\x28");
        cases.push_back({"invalid UTF-8", s.End(), "UTF-8"});
    }
    {
        Stream s;
        s.w.U8(Byte(RecordKind::BinaryObjectString));
        s.w.I32(1);
        // This is a length prefix, lowest seven bits first: four bytes of 0xFF give 28 set bits
        // and the final 0x07 adds three, which makes 2147483647.
        s.w.U8(0xFF);
        s.w.U8(0xFF);
        s.w.U8(0xFF);
        s.w.U8(0xFF);
        s.w.U8(0x07);
        cases.push_back({"string longer than the input", s.End(), "only"});
    }
    {
        Stream s;
        s.w.U8(Byte(RecordKind::ArraySingleObject));
        s.w.I32(1);
        s.w.I32(1);
        s.w.U8(Byte(RecordKind::MemberPrimitiveTyped));
        s.w.U8(3);
        s.w.U8('a');
        cases.push_back({"char primitive", s.End(), "not accepted"});
    }
    {
        Stream s;
        // Each array keeps a slot open, so every level stays unfinished.
        for (int i = 0; i < 100; ++i) {
            s.w.U8(Byte(RecordKind::ArraySingleObject));
            s.w.I32(i + 1);
            s.w.I32(2);
        }
        s.w.U8(Byte(RecordKind::ObjectNull));
        cases.push_back({"nesting", s.End(), "nested deeper"});
    }
    {
        Stream s;
        s.w.U8(Byte(RecordKind::ArraySingleObject));
        s.w.I32(1);
        s.w.I32(1);
        s.w.U8(Byte(RecordKind::BinaryObjectString));
        // The string reuses the id of the array still being filled, so an id must count as taken
        // before its record is complete.
        s.w.I32(1);
        s.w.String("dup");
        cases.push_back({"duplicate id", s.End(), "defined twice"});
    }
    return cases;
}

TEST(NrbfDecoder, RejectsWithAClearMessage) {
    for (const auto& c : RejectCases()) {
        auto tree = DecodeNrbf(c.bytes, Reg());
        ASSERT_FALSE(tree.ok()) << c.name;
        EXPECT_NE(tree.error().message.find(c.message), std::string::npos)
            << c.name << ": " << tree.error().ToString();
        EXPECT_LE(tree.error().offset, c.bytes.size()) << c.name;
    }
}

// Many small objects inside open records: the object list grows while their containers are being filled.
TEST(NrbfDecoder, ManySmallObjectsInsideOpenRecordsKeepTheirPlaces) {
    Stream s;
    const int n = 400;
    s.w.U8(Byte(RecordKind::ArraySingleObject));
    s.w.I32(1);
    s.w.I32(n);
    for (int i = 0; i < n; ++i) {
        s.w.U8(Byte(RecordKind::ArraySingleObject)); // an array of one string, inside the outer array
        // The outer array has id 1, inner array i has 2i + 2 and its string 2i + 3: 2 and 3 for
        // the first, 800 and 801 for the last. The ids never collide, and the checks below compute
        // them again.
        s.w.I32(2 * i + 2);
        s.w.I32(1);
        s.w.U8(Byte(RecordKind::BinaryObjectString));
        s.w.I32(2 * i + 3);
        s.w.String(std::string(1, static_cast<char>('a' + i % 26)));
    }
    auto tree = DecodeNrbf(s.End(), Reg());
    ASSERT_TRUE(tree.ok()) << tree.error().ToString();
    const auto& outer = std::get<ArrayRecord>(tree->Find(1)->body);
    ASSERT_EQ(outer.items.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(std::get<Ref>(outer.items[i]).id, 2 * i + 2);
        const auto& inner = std::get<ArrayRecord>(tree->Find(2 * i + 2)->body);
        const auto& text = std::get<StringRecord>(tree->Find(std::get<Ref>(inner.items[0]).id)->body);
        ASSERT_EQ(text.value, std::string(1, static_cast<char>('a' + i % 26)));
    }
}

TEST(RecordTree, IdIndexFindsDenseSparseAndNegativeIdsAndRefusesRepeats) {
    // Dense, negative, huge and far-apart ids: the far ones go to the fallback map, not a huge table.
    const std::int32_t ids[] = {1,
                                -1,
                                2,
                                std::numeric_limits<std::int32_t>::max(),
                                std::numeric_limits<std::int32_t>::min(),
                                5000,
                                -5000,
                                3,
                                0};
    IdIndex index;
    for (std::uint32_t i = 0; i < std::size(ids); ++i)
        ASSERT_TRUE(index.Insert(ids[i], i)) << ids[i];
    for (std::uint32_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(index.Lookup(ids[i]), i) << ids[i];
    // 5000 already stands at position 5 of ids, so the second insert must fail and leave the
    // stored 5 instead of replacing it with 99.
    EXPECT_FALSE(index.Insert(5000, 99));
    EXPECT_EQ(index.Lookup(5000), 5u);
    // 4, -2 and 4999 lie right beside stored ids, so a neighbouring slot that was never filled
    // must not read as a hit.
    for (std::int32_t absent : {4, -2, 4999, 1 << 30})
        EXPECT_EQ(index.Lookup(absent), IdIndex::kNone) << absent;
    EXPECT_EQ(index.size(), std::size(ids));
}

TEST(SaveMapping, AReferenceCycleDecodesAndIsKeptWithoutLooping) {
    SaveDocument d;
    d["p"]["PlayerMovement"] = Samples::Movement(1, 2, 3, 4);
    auto tree = TreeFromDocument(d);
    ASSERT_TRUE(tree.ok());
    const std::int32_t movementId = std::get<Ref>(PairWithKey(*tree, "PlayerMovement")->members[1]).id;
    auto& movement = std::get<ClassRecord>(tree->objects[tree->index.at(movementId)].body);
    movement.members[0] = Ref{movementId}; // position refers back to its own record
    auto bytes = EncodeNrbf(*tree);
    ASSERT_TRUE(bytes.ok());
    auto decoded = DecodeNrbf(*bytes, Reg());
    ASSERT_TRUE(decoded.ok()) << decoded.error().ToString();
    // The decoder accepts the cycle. Turning the record into a typed state runs into a depth
    // limit, and that one state is then kept opaque with the problem noted, instead of failing the
    // whole document.
    auto doc = DocumentFromTree(*decoded);
    ASSERT_TRUE(doc.ok()) << doc.error().ToString();
    const auto* kept = std::get_if<OpaqueValue>(&doc->at("p").at("PlayerMovement"));
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->problem.find("too deep"), std::string::npos) << kept->problem;
    EXPECT_EQ(ReadSave(Encode(*doc)).value(), *doc);
}

TEST(NrbfCodec, AStringReferencedFromAClassMemberReencodesToAStreamThatDecodes) {
    // A reader takes such a reference but no string in place there: the writer must not inline it.
    SaveDocument d;
    d["e"]["MoneyZone"] = 1;
    auto tree = TreeFromDocument(d);
    ASSERT_TRUE(tree.ok());
    const std::int32_t keyId = std::get<Ref>(PairWithKey(*tree, "e")->members[0]).id;
    auto& root = std::get<ClassRecord>(tree->objects[tree->index.at(tree->rootId)].body);
    // Guards the index used next: if the root's layout changes, the test stops here instead of
    // overwriting some other member.
    ASSERT_EQ(root.info->memberTypes[1].type, BinaryType::SystemClass);
    root.members[1] = Ref{keyId}; // the comparer member now names a string
    auto bytes = EncodeNrbf(*tree);
    ASSERT_TRUE(bytes.ok());
    auto decoded = DecodeNrbf(*bytes, Reg());
    ASSERT_TRUE(decoded.ok()) << decoded.error().ToString();
    auto again = EncodeNrbf(*decoded);
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(DecodeNrbf(*again, Reg()).ok());
}

TEST(SaveMapping, AWrongRootIsAnError) {
    Stream s;
    // The stream is well formed and object 1 exists, but it is a string and not the class record
    // that a save has as its root. The mapping has to refuse it, not the record decoder.
    s.w.U8(Byte(RecordKind::BinaryObjectString));
    s.w.I32(1);
    s.w.String("just a string");
    auto doc = ReadSave(s.End());
    ASSERT_FALSE(doc.ok());
    EXPECT_NE(doc.error().message.find("root"), std::string::npos);
}

TEST(SaveMapping, OtherStatesAreKeptOpaqueAndRewritten) {
    SaveDocument d;
    d["e"]["MoneyZone"] = 1;
    auto tree = TreeFromDocument(d);
    ASSERT_TRUE(tree.ok());
    // The value 1099511627776 has only zeros in its low 32 bits, so a cut to Int32 anywhere on the
    // way would show up as 0.
    PairWithKey(*tree, "MoneyZone")->members[1] = Primitive{PrimitiveType::Int64, 1ull << 40};
    auto bytes = EncodeNrbf(*tree);
    ASSERT_TRUE(bytes.ok());
    auto doc = ReadSave(*bytes);
    ASSERT_TRUE(doc.ok()) << doc.error().ToString();
    const auto& state = doc->at("e").at("MoneyZone");
    ASSERT_TRUE(std::holds_alternative<OpaqueValue>(state));
    auto again = ReadSave(*WriteSave(*doc));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *doc);
    EXPECT_EQ(std::get<Primitive>(std::get<OpaqueValue>(again->at("e").at("MoneyZone")).root).bits,
              1ull << 40);
}

// A newer version's record is carried, not interpreted: the entry decodes opaque and a rewrite keeps it.
TEST(SaveMapping, AnUnregisteredGameRecordIsKeptOpaqueThroughARewrite) {
    SaveDocument d = Samples::FullGame();
    d["newer"]["NewThing"] = Samples::NewerRecord();
    d["tutorial"]["TutorialManager"] = Samples::NewerRecord(9, "a known key, a newer kind"); // a kind change
    const auto bytes = Encode(d);
    const SaveDocument back = Decode(bytes);
    EXPECT_EQ(back, d);
    EXPECT_EQ(DescribeState(back.at("newer").at("NewThing")),
              "record NewThing+NewData (not known to this version)");
    EXPECT_EQ(Encode(back), bytes);

    // A registered record that holds an unknown one goes opaque as a whole.
    SaveDocument m;
    m["p"]["PlayerMovement"] = Samples::Movement(1, 2, 3, 4);
    auto tree = TreeFromDocument(m);
    ASSERT_TRUE(tree.ok());
    const std::int32_t movementId = std::get<Ref>(PairWithKey(*tree, "PlayerMovement")->members[1]).id;
    OpaqueValue newer = Samples::NewerRecord();
    const std::int32_t first = 1000;
    // The sample's ids 1 to 5 become 1001 to 1005, away from those of the small tree. References
    // in class members shift by the same amount; the sample's array holds only floats, so it has
    // none to adjust.
    for (auto& o : newer.tree.objects) {
        Object copy = o;
        if (auto* c = std::get_if<ClassRecord>(&copy.body))
            for (auto& v : c->members)
                if (auto* r = std::get_if<Ref>(&v)) r->id += first;
        tree->Add(o.id + first, std::move(copy.body));
    }
    // Position now points at 1001, the shifted root of the sample. The movement record is looked
    // up after the additions, so no reference to it is held while the object list grows.
    std::get<ClassRecord>(tree->objects[tree->index.at(movementId)].body).members[0] = Ref{first + 1};
    auto doc = ReadSave(*EncodeNrbf(*tree));
    ASSERT_TRUE(doc.ok()) << doc.error().ToString();
    const auto& state = doc->at("p").at("PlayerMovement");
    ASSERT_TRUE(std::holds_alternative<OpaqueValue>(state));
    EXPECT_EQ(ReadSave(*WriteSave(*doc)).value(), *doc);
}

// The record brings its member types along, which lets the decoder size each value without the
// registry. The strict side, a registered type with a differing member, is the mistyped member
// case in RejectCases.
TEST(NrbfDecoder, AnUnregisteredGameRecordDecodesAsWrittenButARegisteredOneStaysStrict) {
    Stream s;
    Library(s.w, 2);
    s.w.U8(Byte(RecordKind::ClassWithMembersAndTypes));
    s.w.I32(1);
    s.w.String("NewThing+NewData");
    s.w.I32(2);
    s.w.String("level");
    s.w.String("when");
    s.w.U8(0);
    s.w.U8(0);
    s.w.U8(8);
    s.w.U8(9); // Int64: carried, since the record describes itself
    s.w.I32(2);
    s.w.I32(-4);
    s.w.Raw(1ull << 40, 8);
    auto tree = DecodeNrbf(s.End(), Reg());
    ASSERT_TRUE(tree.ok()) << tree.error().ToString();
    const auto& c = std::get<ClassRecord>(tree->Find(1)->body);
    EXPECT_EQ(c.info->name, "NewThing+NewData");
    EXPECT_EQ(c.info->library, TypeNames::kGameLibrary);
    EXPECT_EQ(c.info->memberNames, (std::vector<std::string>{"level", "when"}));
    EXPECT_EQ(std::get<Primitive>(c.members[0]).AsInt32(), -4);
    EXPECT_EQ(std::get<Primitive>(c.members[1]).bits, 1ull << 40);
}

} // namespace
} // namespace Velmora::Serialization
