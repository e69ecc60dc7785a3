#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Velmora::Serialization {

// Wire enumerations of the binary format; the numeric values are the bytes in the stream.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Size in bytes of a fixed-size primitive; 0 for the ones this codec does not carry (Char, Decimal, Null,
// String).
std::size_t PrimitiveSize(PrimitiveType type);
const char* PrimitiveName(PrimitiveType type);

// A primitive value with its exact bit pattern (floats keep NaN payloads and the sign of zero).
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;

    static Primitive Int32(std::int32_t v) { return {PrimitiveType::Int32, static_cast<std::uint32_t>(v)}; }
    static Primitive Bool(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
    static Primitive Single(float v);
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    bool AsBool() const { return bits != 0; }
    float AsSingle() const;
    bool operator==(const Primitive&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};
// A reference to an object of the tree by its stream id.
struct Ref {
    std::int32_t id = 0;
    bool operator==(const Ref&) const = default;
};

// A member or array item.
using Value = std::variant<Null, Ref, Primitive>;

// The declared type of a class member or of an array's items.
struct MemberType {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // for Primitive and PrimitiveArray
    std::string className;                          // for SystemClass and Class
    std::string library;                            // for Class: the library's name
    bool operator==(const MemberType&) const = default;
};

// Class metadata shared by every record of one class in a stream. An empty `library` marks a system class.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes; // same length as memberNames
};

struct ClassRecord {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> members; // in the order of info->memberNames
};

struct StringRecord {
    std::string value; // UTF-8
};

// How an array was (or is to be) written.
enum class ArrayForm : std::uint8_t { SingleObject, SingleString, SinglePrimitive, Binary };

struct ArrayRecord {
    ArrayForm form = ArrayForm::SingleObject;
    MemberType element; // Object, String, Primitive or a class type
    std::vector<Value> items;
};

struct Object {
    std::int32_t id = 0;
    std::uint32_t offset = 0; // where its record starts in the decoded input; 0 for built trees
    std::variant<ClassRecord, StringRecord, ArrayRecord> body;
};

// A decoded stream: every object by id, plus the root. Cycles are allowed; nothing here follows references.
struct RecordTree {
    std::vector<Object> objects;
    std::unordered_map<std::int32_t, std::uint32_t> index; // id -> position in objects
    std::int32_t rootId = 0;

    const Object* Find(std::int32_t id) const {
        auto it = index.find(id);
        return it == index.end() ? nullptr : &objects[it->second];
    }
    // Appends an object and indexes it; the caller keeps ids unique.
    Object& Add(std::int32_t id, decltype(Object::body) body) {
        index.emplace(id, static_cast<std::uint32_t>(objects.size()));
        objects.push_back(Object{id, 0, std::move(body)});
        return objects.back();
    }
};

} // namespace Velmora::Serialization
