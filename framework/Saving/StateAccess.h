#pragma once

#include "engine/serialization/SaveDocument.h"
#include "framework/Utilities/SerializableVector3.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// Readers for ISaveable::RestoreState and builders for CaptureState. A reader that meets another kind than
// the one asked for throws StateError naming both; SaveableEntity reports it and the component keeps its
// scene defaults. Typical use:
//
//   void RestoreState(const StateValue& state) override {
//       const Record& data = ReadRecord(state, "PlayerMovement+MovementSaveData");
//       savedPosition = GetVector3(data, "position");
//   }
namespace Velmora::Saving {

class StateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::int32_t ReadInt32(const Serialization::StateValue& state);
// `typeName` is the record's full type name as written ("EntityUnlocker+SaveData").
const Serialization::Record& ReadRecord(const Serialization::StateValue& state, std::string_view typeName);
const Serialization::StringList& ReadStringList(const Serialization::StateValue& state);

// Names of kinds for messages: "int32", "float", "null", "record X", ...
std::string DescribeField(const Serialization::FieldValue& value);

// The field `name` of `record` as T: bool, std::int32_t, float or std::string.
template <class T> const T& GetField(const Serialization::Record& record, std::string_view name);

// A SerializableVector3 field; nullopt when the member is null (absent).
std::optional<Utilities::SerializableVector3> GetVector3(const Serialization::Record& record,
                                                         std::string_view name);
// A nested record field of the given type; null when the member is null.
const Serialization::Record* GetRecord(const Serialization::Record& record, std::string_view name,
                                       std::string_view typeName);

// The field value for a SerializableVector3 member: its record, or a null member for nullopt.
Serialization::FieldValue Vector3Field(const std::optional<Utilities::SerializableVector3>& value);

namespace Detail {
const Serialization::FieldValue& RequireField(const Serialization::Record& record, std::string_view name);
[[noreturn]] void ThrowFieldKind(const Serialization::Record& record, std::string_view name,
                                 const char* expected, const Serialization::FieldValue& found);
template <class T> constexpr const char* FieldKindName() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "int32";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else
        return "string";
}
} // namespace Detail

template <class T> const T& GetField(const Serialization::Record& record, std::string_view name) {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, std::string>,
                  "GetField reads bool, std::int32_t, float or std::string; use GetVector3 or GetRecord");
    const Serialization::FieldValue& v = Detail::RequireField(record, name);
    if (const T* t = std::get_if<T>(&v)) return *t;
    Detail::ThrowFieldKind(record, name, Detail::FieldKindName<T>(), v);
}

} // namespace Velmora::Saving
