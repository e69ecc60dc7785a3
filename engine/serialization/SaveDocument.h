#pragma once

#include "engine/serialization/RecordRegistry.h"
#include "engine/serialization/RecordTree.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Velmora::Serialization {

// A copyable owning pointer, so records can nest inside variants by value.
template <class T> class Box {
public:
    Box(T value)
        : p_(std::make_unique<T>(std::move(value))) {}
    Box(const Box& o)
        : p_(std::make_unique<T>(*o.p_)) {}
    Box(Box&&) noexcept = default;
    Box& operator=(const Box& o) {
        if (this != &o) p_ = std::make_unique<T>(*o.p_);
        return *this;
    }
    Box& operator=(Box&&) noexcept = default;
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_.get(); }
    const T* operator->() const { return p_.get(); }
    bool operator==(const Box& o) const { return *p_ == *o.p_; }

private:
    std::unique_ptr<T> p_;
};

struct Record;
// A field of a value record. nullptr is a null member (an absent SerializableVector3, say).
using FieldValue = std::variant<std::nullptr_t, bool, std::int32_t, float, std::string, Box<Record>>;

struct Field {
    std::string name;
    FieldValue value;
    bool operator==(const Field&) const;
};

// A value record: its full type name as written ("PlayerMovement+MovementSaveData") and its fields in
// declaration order.
struct Record {
    std::string typeName;
    std::vector<Field> fields;

    const FieldValue* Get(const std::string& name) const;
    bool operator==(const Record&) const = default;
};

// A list of strings: its first _size items; null items stay null.
struct StringList {
    std::vector<std::optional<std::string>> items;
    bool operator==(const StringList&) const = default;
};

// A state the mapping does not turn into one of the game's kinds (a boxed 64-bit integer, a bare string,
// null, a record of the game whose member holds the wrong kind): kept as its record subtree so that a rewrite
// writes it again, unchanged.
struct OpaqueValue {
    RecordTree tree; // only the objects reachable from `root`
    Value root;
    // Why a value of one of the game's kinds could not be read, with its byte offset; empty for other kinds.
    // Not part of the value: equality ignores it.
    std::string problem;
    bool operator==(const OpaqueValue& o) const;
};

using StateValue = std::variant<std::int32_t, Record, StringList, OpaqueValue>;

// Component type name ("Velmora.Currency.CurrencyManager") -> its state. An entity entry that is not a map
// (null, say) reads as an empty map with `unreadable` holding the entry as written; it is written back as it
// was while no component state has been put in the map.
struct EntityState : std::map<std::string, StateValue> {
    using std::map<std::string, StateValue>::map;
    std::optional<OpaqueValue> unreadable;
    bool operator==(const EntityState& o) const {
        return static_cast<const std::map<std::string, StateValue>&>(*this) == o &&
               unreadable == o.unreadable;
    }
};
// Entity identifier -> its component states. The logical content of a save file.
using SaveDocument = std::map<std::string, EntityState>;

// Short name of the kind held, for messages: "int32", "record PlayerMovement+MovementSaveData", ...
std::string DescribeState(const StateValue& value);

inline Record MakeVector3Record(float x, float y, float z) {
    return Record{TypeNames::kVector3, {{"x", x}, {"y", y}, {"z", z}}};
}

} // namespace Velmora::Serialization
