#pragma once

#include "engine/serialization/RecordTree.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Velmora::Serialization {

// What a registered member may hold in the stream.
enum class MemberKind : std::uint8_t {
    Primitive, // declared as that primitive type, value written raw
    String,    // a string, a reference to one or null
    Reference, // any object record, a reference or null (declared as an object, class or array type)
    Any, // whatever the writer declared, including a primitive (a writer may type it after its first value)
};

struct MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Reference;
    PrimitiveType primitive = PrimitiveType::Int32; // for Primitive
    std::string recordType; // for Reference members of value records: the registered type they hold
};

// A class the game accepts in a stream, with its members in declaration order. Records may omit trailing
// members from `requiredMembers` on (a dictionary without entries has no pair array).
struct RecordType {
    std::string name; // full type name as written, nested types as Outer+Inner
    std::vector<MemberInfo> members;
    std::size_t requiredMembers = 0;
    bool valueRecord = false; // a game state record, mapped field by field
};

// Class metadata a decoder met in an earlier stream, by its exact bytes (from the class name to the end of
// the metadata), with the library ids those bytes name. The same bytes under the same libraries always decode
// to the same metadata, so a decoder takes it from here instead of checking and building it again.
struct CachedClass {
    RecordKind kind{}; // the record kind that carried the metadata
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<std::int32_t, Name>> libraries;
    std::shared_ptr<const ClassInfo> info;
    const RecordType* type = nullptr; // null for a game-library class the registry does not know
};

// The set of class records a decoder accepts. Registered classes are checked against their registration;
// a decoder carries other classes of the game's library as written and rejects everything else.
class RecordRegistry {
public:
    RecordRegistry();
    RecordRegistry(const RecordRegistry& o);
    RecordRegistry& operator=(const RecordRegistry& o);
    RecordRegistry(RecordRegistry&&) noexcept;
    RecordRegistry& operator=(RecordRegistry&&) noexcept;
    ~RecordRegistry();

    void Register(RecordType type);
    // The registration of `name`, matched as it is written or, failing that, by CanonicalTypeName (another
    // writer qualifies generic arguments with other assembly details).
    const RecordType* Find(std::string_view name) const;
    // True when `name`, or `name` without one trailing "[]", is registered (matched as Find does).
    bool KnowsTypeName(std::string_view name) const;
    // The registered spelling of `name` when KnowsTypeName(name); null otherwise.
    const Name* TypeName(std::string_view name) const;

    // Library name written with the game's record types.
    std::string gameLibrary;

    // Every type of the save file: the string-to-object dictionary, its comparer and pairs, the list of
    // strings, SerializableVector3 and the state records of the shop.
    static const RecordRegistry& Game();

    // The shared name of gameLibrary.
    Name gameLibraryName() const;

    // The cache of class metadata (safe to use from several threads). Find returns the entry of `kind` whose
    // bytes begin `from`, with `name` the class name those bytes start with; null when none.
    const CachedClass* FindClass(RecordKind kind, std::string_view name,
                                 std::span<const std::uint8_t> from) const;
    // Keeps `entry` unless the cache is full or holds it already. Entries are never removed.
    void RememberClass(CachedClass entry) const;
    // The metadata of an entry for a tree to hold.
    std::shared_ptr<const ClassInfo> Share(const CachedClass& entry) const;
    static constexpr std::size_t kMaxCachedClasses = 64;
    static constexpr std::size_t kMaxCachedClassBytes = 4096;

private:
    class ClassCache;
    // Makes the registry's names and cached metadata shareable without reference counting; only for a
    // registry that is never destroyed or changed again.
    void MakePermanent();

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, RecordType, Hash, std::equal_to<>> types_;
    // Every registered name and its array form ("name[]").
    std::unordered_map<std::string, Name, Hash, std::equal_to<>> names_;
    // The same by canonical name, to the registered spelling and type (null for array forms).
    struct Canonical {
        const Name* name = nullptr;
        const RecordType* type = nullptr;
    };
    std::unordered_map<std::string, Canonical, Hash, std::equal_to<>> canonical_;
    void IndexCanonical();
    std::unique_ptr<ClassCache> cache_;
    bool permanent_ = false;
};

// A type name without the assembly details of its generic arguments, each argument unbracketed:
// "List`1[[System.String, mscorlib, Version=4.0.0.0]][]" -> "List`1[System.String][]". Empty when `name` is
// not a well-formed type name.
std::string CanonicalTypeName(std::string_view name);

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
