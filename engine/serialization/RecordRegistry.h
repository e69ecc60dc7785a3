#pragma once

#include "engine/serialization/RecordTree.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Velmora::Serialization {

// What a registered member may hold in the stream.
enum class MemberKind : std::uint8_t {
    Primitive, // declared as that primitive type, value written raw
    String,    // a string, a reference to one or null
    Reference, // any object record, a reference or null (declared as an object, class or array type)
    Any, // whatever the writer declared, including a primitive (a writer may type it after its first value)
};

struct MemberSpec {
    std::string name;
    MemberKind kind = MemberKind::Reference;
    PrimitiveType primitive = PrimitiveType::Int32; // for Primitive
    std::string recordType; // for Reference members of value records: the registered type they hold
};

// A class the game accepts in a stream, with its members in declaration order. Records may omit trailing
// members from `requiredMembers` on (a dictionary without entries has no pair array).
struct RecordType {
    std::string name;   // full type name as written, nested types as Outer+Inner
    bool system = true; // system classes carry no library; others belong to the game's library
    std::vector<MemberSpec> members;
    std::size_t requiredMembers = 0;
    bool valueRecord = false; // a game state record, mapped field by field
};

// The set of class records a decoder accepts. Anything else is rejected.
class RecordRegistry {
public:
    void Register(RecordType type);
    const RecordType* Find(std::string_view name) const;
    // True when `name`, or `name` without one trailing "[]", is registered.
    bool KnowsTypeName(std::string_view name) const;
    // The shared name for `name` when KnowsTypeName(name); null otherwise.
    const Name* TypeName(std::string_view name) const;

    // Library name written with the game's record types.
    std::string gameLibrary;

    // Every type of the save file: the string-to-object dictionary, its comparer and pairs, the list of
    // strings, SerializableVector3 and the state records of the shop.
    static const RecordRegistry& Game();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, RecordType, Hash, std::equal_to<>> types_;
    // Every registered name and its array form ("name[]").
    std::unordered_map<std::string, Name, Hash, std::equal_to<>> names_;
};

// Full names of the system types of the save file.
namespace TypeNames {
extern const char* const kStringObjectDictionary;
extern const char* const kStringComparer;
extern const char* const kStringObjectPair;
extern const char* const kStringList;
extern const char* const kVector3;
extern const char* const kGameLibrary;
} // namespace TypeNames

} // namespace Velmora::Serialization
