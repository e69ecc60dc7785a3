// What the mapping makes of states and entities that are not what the game writes: each is kept as written,
// reported with where it is, and written back unchanged, and the rest of the file is read.
#include "engine/serialization/NrbfDecoder.h"
#include "engine/serialization/NrbfEncoder.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "engine/serialization/SaveJson.h"
#include "tests/engine/serialization/SampleSaves.h"

#include <functional>
#include <gtest/gtest.h>

namespace Velmora::Serialization {
namespace {

using Samples::PairWithKey;

// Follows a reference in two steps, because objects are stored by position and referred to by id:
// index turns the id into a position in tree.objects. A value that is not a Ref, or an id missing
// from index, throws here. The result points into tree.objects, so don't hold it across a change
// to the size of that vector.
Object& ObjectOf(RecordTree& tree, const Value& v) {
    return tree.objects[tree.index.at(std::get<Ref>(v).id)];
}

// A dictionary pair holds its key in members[0] and its value in members[1], so this goes from the
// component name to the pair and on to the record its value refers to. It returns the record
// itself, not a copy, so edits land in the tree. The component must be present, since the pair is
// dereferenced unchecked, and its state must be a class record.
ClassRecord& StateRecord(RecordTree& tree, const std::string& component) {
    return std::get<ClassRecord>(ObjectOf(tree, PairWithKey(tree, component)->members[1]).body);
}

// The metadata of `c` with member `i` declared as a plain object, so any record or boxed value may fill it.
void DeclareAsObject(ClassRecord& c, std::size_t i) {
    // Metadata is shared between records through a pointer to const, so the change is made on a
    // copy. Other records with the same ClassInfo keep their declared member types.
    auto info = std::make_shared<ClassInfo>(*c.info);
    info->memberTypes[i] = MemberType{BinaryType::Object, PrimitiveType::Int32, {}, {}};
    c.info = std::move(info);
}

// Four states under three entities, with a record, a plain integer and a string list among them.
// Component names don't repeat, so a search of the whole tree by component name finds one pair.
// The tests below also depend on the entity names.
SaveDocument Sample() {
    SaveDocument d;
    d["player"]["PlayerMovement"] = Samples::Movement(1, 2, 3, 4);
    d["player"]["Velmora.Currency.CurrencyManager"] = 250;
    d["spot"]["EntityUnlocker"] = Samples::Unlocker(true, 40);
    d["store"]["Velmora.Store.StoreUI"] = StringList{{"apron", "hat"}};
    return d;
}

// One way to damage a single state of Sample(). The test derives the entity from the component:
// PlayerMovement belongs to "player" and anything else is looked up under "store", so a case for
// another entity needs that choice extended.
struct WrongKind {
    const char* name;
    const char* component; // the state that goes wrong; the others stay readable
    // Edits the tree in place before it is encoded. The result must still be encodable, because
    // the test takes the encoder's value without checking for an error.
    std::function<void(RecordTree&)> spoil;
    const char* problem; // a part of the report
};

// Where the layout declares a vector, a record or a list, a value of another kind.
std::vector<WrongKind> WrongKinds() {
    return {
        {"a string in a vector member", "PlayerMovement",
         [](RecordTree& t) {
             // The key of the "spot" pair serves as a ready-made string value from the same tree.
             StateRecord(t, "PlayerMovement").members[0] = PairWithKey(t, "spot")->members[0];
         },
         "expected a record or null"},
        {"another registered record in a vector member", "PlayerMovement",
         [](RecordTree& t) {
             // The unlocker state is a record the reader knows, so the mismatch lies in its type
             // and not in its being unknown. The state's own pair keeps its value and must still
             // read normally.
             StateRecord(t, "PlayerMovement").members[1] = PairWithKey(t, "EntityUnlocker")->members[1];
         },
         "expected a Velmora.Utilities.SerializableVector3"},
        {"a list in a vector member", "PlayerMovement",
         [](RecordTree& t) {
             StateRecord(t, "PlayerMovement").members[0] =
                 PairWithKey(t, "Velmora.Store.StoreUI")->members[1];
         },
         "not a value record"},
        {"a boxed integer in a vector member declared as object", "PlayerMovement",
         [](RecordTree& t) {
             ClassRecord& m = StateRecord(t, "PlayerMovement");
             DeclareAsObject(m, 0);
             // Int32 is a kind the mapping accepts elsewhere, as in the currency state of 250, so
             // here the complaint is about the place. The 64-bit case below is refused for its
             // kind instead.
             m.members[0] = Primitive::Int32(7);
         },
         "expected a record or null"},
        {"a boxed 64-bit integer in a vector member declared as object", "PlayerMovement",
         [](RecordTree& t) {
             ClassRecord& m = StateRecord(t, "PlayerMovement");
             DeclareAsObject(m, 1);
             // 1 shifted left by 40 is 1099511627776, which does not fit in 32 bits, so it can't
             // pass as an Int32 without losing its value.
             m.members[1] = Primitive{PrimitiveType::Int64, 1ull << 40};
         },
         "not a field kind"},
        {"a list item that is a record", "Velmora.Store.StoreUI",
         [](RecordTree& t) {
             // A list is a record whose first member refers to a separate array object, so
             // reaching the strings takes a second lookup.
             auto& items =
                 std::get<ArrayRecord>(ObjectOf(t, StateRecord(t, "Velmora.Store.StoreUI").members[0]).body);
             // Index 1 is "hat". The report counts from zero as well, hence "list item 1".
             items.items[1] = PairWithKey(t, "EntityUnlocker")->members[1];
         },
         "list item 1 is not a string"},
        {"a list size beyond its items", "Velmora.Store.StoreUI",
         [](RecordTree& t) { StateRecord(t, "Velmora.Store.StoreUI").members[1] = Primitive::Int32(3); },
         "_size 3"},
    };
}

TEST(SaveMapping, AStateOfTheWrongKindIsReportedAndWrittenBackUnchanged) {
    const SaveDocument sample = Sample();
    for (const auto& c : WrongKinds()) {
        // Built afresh for each case, since spoil changes the tree and damage must not carry over
        // to the next case.
        auto tree = TreeFromDocument(sample);
        ASSERT_TRUE(tree.ok());
        c.spoil(*tree);
        // Encoding succeeds even for a spoiled tree: the damage lies in what the values mean to
        // the mapping, not in the binary format.
        const auto bytes = EncodeNrbf(*tree).value();
        auto doc = ReadSave(bytes);
        ASSERT_TRUE(doc.ok()) << c.name << ": " << doc.error().ToString();
        for (const auto& [entity, states] : sample)
            for (const auto& [type, state] : states)
                if (type != c.component) {
                    EXPECT_EQ(doc->at(entity).at(type), state) << c.name << ": " << type;
                }
        // The conversion to std::string makes this compare characters. Two const char pointers
        // would compare addresses.
        const auto& entity = c.component == std::string("PlayerMovement") ? "player" : "store";
        // get_if gives null when the state was read as an ordinary value, and the assertion below
        // then stops before kept is dereferenced.
        const auto* kept = std::get_if<OpaqueValue>(&doc->at(entity).at(c.component));
        ASSERT_NE(kept, nullptr) << c.name;
        EXPECT_NE(kept->problem.find(c.problem), std::string::npos) << c.name << ": " << kept->problem;
        // A stream starts with its header, so no state can begin at byte 0. That offset in a
        // report would mean the real position was lost.
        EXPECT_EQ(kept->problem.find("at byte 0:"), std::string::npos) << c.name << ": " << kept->problem;
        EXPECT_NE(DescribeState(*kept).find("cannot be read"), std::string::npos) << c.name;

        // Whatever the reader took, the writer writes; the state comes back as it was read, again and again.
        auto written = WriteSave(*doc);
        ASSERT_TRUE(written.ok()) << c.name << ": " << written.error().ToString();
        auto back = ReadSave(*written);
        ASSERT_TRUE(back.ok()) << c.name;
        EXPECT_EQ(*back, *doc) << c.name;
        // The second write is compared with the first, not with the spoiled input bytes, so the
        // writer may lay out the file its own way but must be stable from then on.
        EXPECT_EQ(WriteSave(*back).value(), *written) << c.name;
    }
}

TEST(SaveMapping, AnUnreadableEntityCostsOnlyItselfAndIsWrittenBackUnchanged) {
    struct Case {
        const char* name;
        Value entry;
        const char* problem;
    };
    for (const Case& c : {Case{"null", Null{}, "entity \"spot\" is null"},
                          Case{"an integer", Primitive::Int32(5), "is not a dictionary"}}) {
        auto tree = TreeFromDocument(Sample());
        ASSERT_TRUE(tree.ok());
        // Replaces the whole component dictionary of the entity while its key stays, so the reader
        // still knows which entity it is reporting.
        PairWithKey(*tree, "spot")->members[1] = c.entry;
        const auto bytes = EncodeNrbf(*tree).value();
        // The report names the byte where the entity's entry starts.
        auto decoded = DecodeNrbf(bytes, RecordRegistry::Game()).value();
        const ClassRecord* pair = PairWithKey(decoded, "spot");
        std::uint32_t at = 0;
        // Compares addresses, not contents: pair points into decoded.objects, so exactly the
        // object that holds it matches and gives its offset.
        for (const auto& o : decoded.objects)
            if (std::get_if<ClassRecord>(&o.body) == pair) at = o.offset;
        // Zero is the starting value of at, so this also fails when the search found nothing.
        ASSERT_GT(at, 0u);

        auto doc = ReadSave(bytes);
        ASSERT_TRUE(doc.ok()) << c.name << ": " << doc.error().ToString();
        const EntityState& spot = doc->at("spot");
        // The entity stays in the document under its name, with no states and with unreadable set,
        // so a caller can tell it from one that is merely empty.
        EXPECT_TRUE(spot.empty()) << c.name;
        ASSERT_TRUE(spot.unreadable) << c.name;
        EXPECT_NE(spot.unreadable->problem.find(c.problem), std::string::npos) << spot.unreadable->problem;
        // The closing colon keeps a shorter number from matching the front of a longer one, such
        // as 12 in 123.
        EXPECT_NE(spot.unreadable->problem.find("at byte " + std::to_string(at) + ":"), std::string::npos)
            << c.name << ": " << spot.unreadable->problem;
        EXPECT_EQ(doc->at("player"), Sample().at("player")) << c.name;
        EXPECT_EQ(doc->at("store"), Sample().at("store")) << c.name;

        auto back = ReadSave(WriteSave(*doc).value());
        ASSERT_TRUE(back.ok()) << c.name;
        EXPECT_EQ(*back, *doc) << c.name;

        // Once the entity's components are captured again, their states take its place.
        SaveDocument captured = *doc;
        // The copy still carries its unreadable entry, which is not cleared here. The writer must
        // prefer the states once there are some, or the old entry would come back.
        captured["spot"]["EntityUnlocker"] = Samples::Unlocker(false, 7);
        auto fresh = ReadSave(WriteSave(captured).value());
        ASSERT_TRUE(fresh.ok());
        EXPECT_FALSE(fresh->at("spot").unreadable);
        EXPECT_EQ(fresh->at("spot").at("EntityUnlocker"), StateValue{Samples::Unlocker(false, 7)});
    }
}

TEST(SaveJson, AnUnreadableEntityTravelsThroughTheToolsAsWritten) {
    auto tree = TreeFromDocument(Sample());
    PairWithKey(*tree, "spot")->members[1] = Null{};
    PairWithKey(*tree, "store")->members[1] = Primitive::Int32(5);
    const auto doc = ReadSave(EncodeNrbf(*tree).value()).value();
    const auto json = SaveToJson(doc);
    // A null entity is plain null in JSON, while the integer needs the $opaque wrapper, because a
    // bare 5 would not say how it was stored.
    EXPECT_TRUE(json["spot"].is_null()) << json.dump();
    EXPECT_TRUE(json["store"].contains("$opaque")) << json.dump();
    auto back = SaveFromJsonText(json.dump());
    ASSERT_TRUE(back.ok()) << back.error().ToString();
    EXPECT_EQ(*back, doc);
    // Hand-written text takes the same route: null makes "a" unreadable, while "b" gets an
    // ordinary state. Both must also survive the binary format.
    auto fromText = SaveFromJsonText(R"({"a": null, "b": {"MoneyZone": 3}})");
    ASSERT_TRUE(fromText.ok()) << fromText.error().ToString();
    EXPECT_TRUE(fromText->at("a").unreadable);
    EXPECT_EQ(ReadSave(WriteSave(*fromText).value()).value(), *fromText);
}

// Another build or another writer: other library names and versions, other assembly details in the
// generic arguments of system classes, another comparer class with members of its own.
TEST(SaveMapping, ClassesAreMatchedByTypeNameWhateverTheLibraryOrAssembly) {
    const SaveDocument sample = Samples::FullGame();
    auto tree = TreeFromDocument(sample);
    ASSERT_TRUE(tree.ok());
    const std::string ours = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const std::string theirs =
        "System.Private.CoreLib, Version=8.0.0.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e";
    auto swap = [&](std::string s) {
        // Replaces all occurrences, since a generic name can spell the assembly once per argument.
        // The loop ends because the replacement does not contain the text searched for.
        for (std::size_t at; (at = s.find(ours)) != std::string::npos;)
            s.replace(at, ours.size(), theirs);
        return s;
    };
    // Maps old metadata to its renamed copy, so records that shared one ClassInfo share one again
    // afterwards.
    std::map<const ClassInfo*, std::shared_ptr<const ClassInfo>> renamed;
    auto comparer = std::make_shared<const ClassInfo>(
        ClassInfo{"System.OrdinalComparer",
                  {},
                  {"_ignoreCase"},
                  {{BinaryType::Primitive, PrimitiveType::Boolean, {}, {}}}});
    for (auto& o : tree->objects) {
        auto* c = std::get_if<ClassRecord>(&o.body);
        if (!c) continue;
        if (c->info->name == TypeNames::kStringComparer) {
            c->info = comparer;
            // The new comparer class declares one member, so the record must hold exactly one
            // value, whatever it held before.
            c->members = {Primitive::Bool(false)};
            continue;
        }
        auto& fresh = renamed[c->info.get()];
        if (!fresh) {
            auto info = std::make_shared<ClassInfo>(*c->info);
            info->name = swap(info->name);
            // An empty library is left empty. Such classes change only through the assembly
            // details inside their names.
            if (!info->library.empty())
                info->library = "CoffeeShop.Next, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null";
            for (auto& mt : info->memberTypes) {
                mt.className = swap(mt.className);
                // A member type that names a library follows its owner to the new one. An owner
                // without a library has no new name to give, so the member keeps its own.
                if (!mt.library.empty()) mt.library = info->library.empty() ? mt.library : info->library;
            }
            fresh = std::move(info);
        }
        c->info = fresh;
    }
    // Arrays name their element class themselves and not through a ClassInfo, so the loop above
    // does not reach them.
    for (auto& o : tree->objects)
        if (auto* a = std::get_if<ArrayRecord>(&o.body)) a->element.className = swap(a->element.className);
    const auto bytes = EncodeNrbf(*tree).value();
    const std::string text(bytes.begin(), bytes.end());
    // Proves the renaming reached the bytes. Without these two checks a swap that did nothing
    // would let the rest pass.
    ASSERT_EQ(text.find("mscorlib"), std::string::npos);
    ASSERT_NE(text.find("CoffeeShop.Next"), std::string::npos);

    auto doc = ReadSave(bytes);
    ASSERT_TRUE(doc.ok()) << doc.error().ToString();
    EXPECT_EQ(*doc, sample);
    // A rewrite names our own library and our own spelling of the system classes.
    const auto written = WriteSave(*doc).value();
    EXPECT_EQ(written, WriteSave(sample).value());
}

TEST(RecordRegistry, CanonicalTypeNamesDropAssemblyDetailsOnly) {
    // In the fourth case both inner brackets lose everything from their first comma on, while the
    // trailing [] stays as part of the type. Names with unbalanced brackets, or with text after
    // the closing one, give an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"PlayerMovement+MovementSaveData", "PlayerMovement+MovementSaveData"},
        {"System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0]]",
         "System.Collections.Generic.List`1[System.String]"},
        {"System.Collections.Generic.List`1[System.String]",
         "System.Collections.Generic.List`1[System.String]"},
        {"D`2[[System.String, A, Version=1],[System.Object, B]][]", "D`2[System.String,System.Object][]"},
        {"D`2[[L`1[[System.String, A]], A],[System.Object, B]]", "D`2[L`1[System.String],System.Object]"},
        {"D`2[[System.String, A", ""},
        {"", ""},
        {"List`1[[System.String, A]] trailing]", ""},
    };
    for (const auto& [name, canonical] : cases)
        EXPECT_EQ(CanonicalTypeName(name), canonical) << name;
    EXPECT_EQ(RecordRegistry::Game().Find(
                  "System.Collections.Generic.List`1[[System.String, Other, Version=9.0.0.0]]"),
              RecordRegistry::Game().Find(TypeNames::kStringList));
    // The argument type itself still counts: a list of Int32 must not be taken for the registered
    // list of strings.
    EXPECT_EQ(RecordRegistry::Game().Find("System.Collections.Generic.List`1[[System.Int32, mscorlib]]"),
              nullptr);
}

} // namespace
} // namespace Velmora::Serialization
