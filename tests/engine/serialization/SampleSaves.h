/*
 * Builds the records and documents that the codec and JSON tests share. The small builders fill
 * one record type each, FullGame combines them into a complete save, and Large pads that save with
 * generated entities. NewerRecord assembles an object tree by hand for a type that is not
 * registered, and PairWithKey finds a place in a tree so that a test can alter it. The JSON tests
 * quote some of these values and the field order as exact text, so changes here can break them.
 */
#pragma once

#include "engine/serialization/SaveDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Serialization::Samples {

inline Record Movement(float px, float py, float pz, float ry) {
    return Record{"PlayerMovement+MovementSaveData",
                  {{"position", Box<Record>(MakeVector3Record(px, py, pz))},
                   {"rotation", Box<Record>(MakeVector3Record(0.0f, ry, 0.0f))}}};
}

inline Record Unlocker(bool discovered, int remainingPrice) {
    return Record{"EntityUnlocker+SaveData",
                  {{"discovered", discovered}, {"remainingPrice", remainingPrice}}};
}

inline Record OfficeHR(int speed, int capacity, int count) {
    return Record{"OfficeHRUI+OfficeHRData",
                  {{"currentSpeedUpgradeIndex", speed},
                   {"currentCapacityUpgradeIndex", capacity},
                   {"currentCountUpgradeIndex", count}}};
}

inline Record OfficeUpgrade(int speed, int capacity, int price) {
    return Record{"OfficeUpgradeUI+OfficeUpgradeData",
                  {{"currentSpeedUpgradeIndex", speed},
                   {"currentCapacityUpgradeIndex", capacity},
                   {"currentPriceUpgradeIndex", price}}};
}

// The state record of a later version of the game, which this one does not register, as that version's
// formatter writes it: NewThing+NewData {int level; string label; SerializableVector3 spot; NewThing+Inner
// inner}, with NewThing+Inner {bool on; float[] weights}.
inline OpaqueValue NewerRecord(std::int32_t level = 3, const std::string& label = "espresso bar") {
    // Names and types are matched by position, so both lists need the same length and order.
    auto cls = [](const char* name, std::vector<std::string> members, std::vector<MemberType> types) {
        return std::make_shared<const ClassInfo>(
            ClassInfo{name, TypeNames::kGameLibrary, std::move(members), std::move(types)});
    };
    auto prim = [](PrimitiveType t) { return MemberType{BinaryType::Primitive, t, {}, {}}; };
    // The Int32 is only a filler, since a member of kind Class is described by its name and
    // library.
    auto game = [](const char* name) {
        return MemberType{BinaryType::Class, PrimitiveType::Int32, name, TypeNames::kGameLibrary};
    };
    OpaqueValue v;
    // Links between objects are ids, so this record can refer to 2, 3 and 4 before they are added
    // below; object 4 refers to 5 in the same way.
    ClassRecord data{cls("NewThing+NewData", {"level", "label", "spot", "inner"},
                         {prim(PrimitiveType::Int32),
                          {BinaryType::String, PrimitiveType::Int32, {}, {}},
                          game(TypeNames::kVector3),
                          game("NewThing+Inner")}),
                     {Primitive::Int32(level), Ref{2}, Ref{3}, Ref{4}}};
    v.tree.Add(1, std::move(data));
    v.tree.Add(2, StringRecord{label});
    const auto f32 = prim(PrimitiveType::Single);
    v.tree.Add(3, ClassRecord{cls(TypeNames::kVector3, {"x", "y", "z"}, {f32, f32, f32}),
                              {Primitive::Single(1.5f), Primitive::Single(0.0f), Primitive::Single(-2.0f)}});
    v.tree.Add(4, ClassRecord{cls("NewThing+Inner", {"on", "weights"},
                                  {prim(PrimitiveType::Boolean),
                                   {BinaryType::PrimitiveArray, PrimitiveType::Single, {}, {}}}),
                              {Primitive::Bool(true), Ref{5}}});
    // The -0.0f in the middle shows whether the sign of a zero survives in an array whose type is
    // unknown.
    v.tree.Add(5, ArrayRecord{ArrayForm::SinglePrimitive,
                              f32,
                              {Primitive::Single(0.25f), Primitive::Single(-0.0f), Primitive::Single(8.0f)}});
    v.root = Ref{1};
    return v;
}

// A save of a played shop: every one of the eight state kinds, fifteen entities.
inline SaveDocument FullGame() {
    SaveDocument doc;
    doc["player"]["PlayerMovement"] = Movement(3.25f, 0.0f, -7.5f, 90.0f);
    doc["player"]["Velmora.Currency.CurrencyManager"] = 1234;
    for (int i = 0; i < 4; ++i)
        doc["money-" + std::to_string(i)]["MoneyZone"] = 5 * i;
    // The first four are discovered and the prices run from 0 to 250 in steps of 50. The JSON test
    // quotes unlock-0 as discovered with price 0.
    for (int i = 0; i < 6; ++i)
        doc["unlock-" + std::to_string(i)]["EntityUnlocker"] = Unlocker(i < 4, i * 50);
    doc["office-hr"]["OfficeHRUI"] = OfficeHR(1, 2, 3);
    doc["office-upgrade"]["OfficeUpgradeUI"] = OfficeUpgrade(2, 1, 4);
    doc["tutorial"]["TutorialManager"] = 7;
    doc["store"]["Velmora.Store.StoreUI"] = StringList{{"hat-red", "apron-blue", "mug-gold"}};
    return doc;
}

// Many entities of the common kinds, as a big scene would write.
inline SaveDocument Large(int entities) {
    SaveDocument doc = FullGame();
    // FullGame already has fifteen entities, so 100 adds 85 more, entity-0 to entity-84. With
    // fifteen or fewer the loop does not run and the result is FullGame unchanged.
    const int extra = entities - static_cast<int>(doc.size());
    for (int i = 0; i < extra; ++i) {
        const std::string id = "entity-" + std::to_string(i);
        switch (i % 3) {
        case 0:
            doc[id]["MoneyZone"] = i;
            break;
        case 1:
            // This branch sees 1, 4, 7, 10 and so on, so the flag alternates between false and
            // true.
            doc[id]["EntityUnlocker"] = Unlocker(i % 2 == 0, i);
            break;
        default:
            doc[id]["PlayerMovement"] = Movement(i * 0.5f, 1.0f, -i * 0.25f, i * 1.5f);
            break;
        }
    }
    return doc;
}

// The pair whose key is `key`, in a tree built from a document.
inline ClassRecord* PairWithKey(RecordTree& tree, const std::string& key) {
    // Entities and their states are both stored as such pairs, so the key may be an entity name or
    // a state key. If several entities hold the same state key, the first in object order wins.
    // The returned pointer leads into the tree, so writing through it changes the tree; with no
    // match it is null.
    for (auto& o : tree.objects)
        if (auto* c = std::get_if<ClassRecord>(&o.body); c && c->info->name == TypeNames::kStringObjectPair) {
            const Object* k = tree.Find(std::get<Ref>(c->members[0]).id);
            if (std::get<StringRecord>(k->body).value == key) return c;
        }
    return nullptr;
}

} // namespace Velmora::Serialization::Samples
