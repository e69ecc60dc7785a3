#include "engine/serialization/RecordRegistry.h"

namespace Velmora::Serialization {

namespace TypeNames {
#define VELMORA_MSCORLIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
const char* const kStringObjectDictionary =
    "System.Collections.Generic.Dictionary`2[[System.String, " VELMORA_MSCORLIB
    "],[System.Object, " VELMORA_MSCORLIB "]]";
const char* const kStringComparer =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " VELMORA_MSCORLIB "]]";
const char* const kStringObjectPair =
    "System.Collections.Generic.KeyValuePair`2[[System.String, " VELMORA_MSCORLIB
    "],[System.Object, " VELMORA_MSCORLIB "]]";
const char* const kStringList = "System.Collections.Generic.List`1[[System.String, " VELMORA_MSCORLIB "]]";
#undef VELMORA_MSCORLIB
const char* const kVector3 = "Velmora.Utilities.SerializableVector3";
const char* const kGameLibrary = "CoffeeShop, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
} // namespace TypeNames

void RecordRegistry::Register(RecordType type) {
    names_.insert_or_assign(type.name, Name(type.name));
    names_.insert_or_assign(type.name + "[]", Name(type.name + "[]"));
    std::string key = type.name;
    types_.insert_or_assign(std::move(key), std::move(type));
}

const Name* RecordRegistry::TypeName(std::string_view name) const {
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : &it->second;
}

const RecordType* RecordRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

bool RecordRegistry::KnowsTypeName(std::string_view name) const {
    return TypeName(name) != nullptr;
}

namespace {

MemberSpec Prim(const char* name, PrimitiveType type) {
    return {name, MemberKind::Primitive, type};
}
MemberSpec Refm(const char* name, const char* recordType = "") {
    return {name, MemberKind::Reference, PrimitiveType::Int32, recordType};
}

RecordType ValueRecord(const char* name, std::vector<MemberSpec> members) {
    RecordType t;
    t.name = name;
    t.system = false;
    t.requiredMembers = members.size();
    t.members = std::move(members);
    t.valueRecord = true;
    return t;
}

RecordRegistry MakeGame() {
    RecordRegistry r;
    r.gameLibrary = TypeNames::kGameLibrary;
    const auto i32 = PrimitiveType::Int32;

    RecordType dict;
    dict.name = TypeNames::kStringObjectDictionary;
    dict.members = {Prim("Version", i32), Refm("Comparer"), Prim("HashSize", i32), Refm("KeyValuePairs")};
    dict.requiredMembers = 3;
    r.Register(dict);

    RecordType comparer;
    comparer.name = TypeNames::kStringComparer;
    r.Register(comparer);

    RecordType pair;
    pair.name = TypeNames::kStringObjectPair;
    pair.members = {{"key", MemberKind::String, i32}, {"value", MemberKind::Any, i32}};
    pair.requiredMembers = 2;
    r.Register(pair);

    RecordType list;
    list.name = TypeNames::kStringList;
    list.members = {Refm("_items"), Prim("_size", i32), Prim("_version", i32)};
    list.requiredMembers = 3;
    r.Register(list);

    const auto f32 = PrimitiveType::Single;
    r.Register(ValueRecord(TypeNames::kVector3, {Prim("x", f32), Prim("y", f32), Prim("z", f32)}));
    r.Register(ValueRecord("PlayerMovement+MovementSaveData",
                           {Refm("position", TypeNames::kVector3), Refm("rotation", TypeNames::kVector3)}));
    r.Register(ValueRecord("EntityUnlocker+SaveData",
                           {Prim("discovered", PrimitiveType::Boolean), Prim("remainingPrice", i32)}));
    r.Register(ValueRecord("OfficeHRUI+OfficeHRData",
                           {Prim("currentSpeedUpgradeIndex", i32), Prim("currentCapacityUpgradeIndex", i32),
                            Prim("currentCountUpgradeIndex", i32)}));
    r.Register(ValueRecord("OfficeUpgradeUI+OfficeUpgradeData",
                           {Prim("currentSpeedUpgradeIndex", i32), Prim("currentCapacityUpgradeIndex", i32),
                            Prim("currentPriceUpgradeIndex", i32)}));
    return r;
}

} // namespace

const RecordRegistry& RecordRegistry::Game() {
    static const RecordRegistry registry = MakeGame();
    return registry;
}

} // namespace Velmora::Serialization
