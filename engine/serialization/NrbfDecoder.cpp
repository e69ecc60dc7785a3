#include "engine/serialization/NrbfDecoder.h"

#include "engine/serialization/ByteReader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Velmora::Serialization {

namespace {

enum RecordKind : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

std::string Hex(std::uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// A name from the input for a message: valid UTF-8 as is, otherwise its bytes escaped.
std::string Printable(std::string_view s) {
    if (IsValidUtf8(s.data(), s.size())) return std::string(s);
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "\\x" + Hex(c).substr(2);
    }
    return out;
}

struct ClassMeta {
    std::shared_ptr<const ClassInfo> info;
    const RecordType* type = nullptr;
};

// One container being filled: a class record's members or an array's items.
struct Frame {
    std::uint32_t object = 0;
    std::uint32_t next = 0;
    std::uint32_t count = 0;
    bool isArray = false;
    const RecordType* type = nullptr; // for classes
};

class Decoder {
public:
    Decoder(std::span<const std::uint8_t> bytes, const RecordRegistry& registry, const DecodeLimits& limits)
        : in_(bytes)
        , registry_(registry)
        , limits_(limits) {
        nullBudget_ = bytes.size() * limits.nullsPerInputByte + 4096;
        // A save spends about fifty bytes per object; every object takes at least five, so this stays within
        // what the input can hold.
        const std::size_t guess = std::min(bytes.size() / 40 + 16, limits.maxObjects);
        tree_.objects.reserve(guess);
        tree_.index.reserve(guess);
        refs_.reserve(guess / 2);
    }

    Result<RecordTree> Run() {
        if (in_.Remaining() > limits_.maxInputBytes)
            return Error{0, "input of " + std::to_string(in_.Remaining()) + " bytes exceeds the limit of " +
                                std::to_string(limits_.maxInputBytes)};
        if (auto s = ReadHeader(); !s) return s.error();
        for (;;) {
            if (stack_.empty()) {
                const std::size_t start = in_.Offset();
                std::uint8_t kind = 0;
                if (!in_.ReadU8(kind))
                    return Error{start, "expected a record or the message end, input ends"};
                if (kind == kMessageEnd) break;
                if (kind == kBinaryLibrary) {
                    if (auto s = ReadLibrary(start); !s) return s.error();
                    continue;
                }
                auto id = ReadObjectRecord(kind, start, nullptr);
                if (!id) return id.error();
                continue;
            }
            if (auto s = FillNextSlot(); !s) return s.error();
        }
        if (!in_.AtEnd()) return Error{in_.Offset(), "unexpected bytes after the message end"};
        for (const auto& [id, at] : refs_)
            if (!tree_.index.count(id))
                return Error{at, "reference to object id " + std::to_string(id) +
                                     ", which the stream never defines"};
        if (!tree_.index.count(tree_.rootId))
            return Error{rootAt_, "root object id " + std::to_string(tree_.rootId) + " is not in the stream"};
        return std::move(tree_);
    }

private:
    Error Fail() const { return Error{in_.FailureOffset(), in_.Failure()}; }

    Status ReadHeader() {
        std::uint8_t kind = 0;
        if (!in_.ReadU8(kind)) return Error{0, "expected the stream header, input is empty"};
        if (kind != kHeader) return Error{0, "expected the stream header record (0x00), found " + Hex(kind)};
        rootAt_ = in_.Offset();
        std::int32_t root = 0, header = 0, major = 0, minor = 0;
        if (!in_.ReadI32(root) || !in_.ReadI32(header) || !in_.ReadI32(major) || !in_.ReadI32(minor))
            return Fail();
        if (major != 1 || minor != 0)
            return Error{rootAt_ + 8, "expected format version 1.0, found " + std::to_string(major) + "." +
                                          std::to_string(minor)};
        if (root == 0) return Error{rootAt_, "root object id is 0"};
        tree_.rootId = root;
        return Ok{};
    }

    Status ReadLibrary(std::size_t start) {
        std::int32_t id = 0;
        std::string name;
        if (!in_.ReadI32(id) || !in_.ReadString(name)) return Fail();
        if (!libraries_.emplace(id, Name(name)).second)
            return Error{start, "library id " + std::to_string(id) + " defined twice"};
        return Ok{};
    }

    Status CheckNewId(std::int32_t id, std::size_t at) {
        if (id == 0) return Error{at, "object id 0 is not allowed"};
        if (tree_.index.count(id)) return Error{at, "object id " + std::to_string(id) + " defined twice"};
        if (tree_.objects.size() >= limits_.maxObjects)
            return Error{at, "more than " + std::to_string(limits_.maxObjects) + " objects"};
        return Ok{};
    }

    Status PushFrame(Frame f, std::size_t at) {
        if (f.count == 0) return Ok{};
        if (stack_.size() >= limits_.maxDepth)
            return Error{at, "records nested deeper than " + std::to_string(limits_.maxDepth)};
        stack_.push_back(f);
        return Ok{};
    }

    Result<PrimitiveType> ReadPrimitiveType() {
        const std::size_t at = in_.Offset();
        std::uint8_t b = 0;
        if (!in_.ReadU8(b)) return Fail();
        const auto t = static_cast<PrimitiveType>(b);
        if (PrimitiveSize(t) == 0)
            return Error{at, "primitive type " + Hex(b) + " (" + PrimitiveName(t) + ") is not accepted"};
        return t;
    }

    Result<Primitive> ReadPrimitiveValue(PrimitiveType t) {
        const std::size_t at = in_.Offset();
        std::uint64_t bits = 0;
        if (!in_.ReadRaw(PrimitiveSize(t), bits)) return Fail();
        if (t == PrimitiveType::Boolean && bits > 1)
            return Error{at, "expected a boolean (0 or 1), found " + std::to_string(bits)};
        return Primitive{t, bits};
    }

    // The additional type information of one declared member or array element type. With `open`, a class
    // type of the game's library may name a type the registry does not know (a newer version's record).
    Status ReadTypeInfo(MemberType& mt, std::size_t at, bool open = false) {
        switch (mt.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            auto t = ReadPrimitiveType();
            if (!t) return t.error();
            mt.primitive = *t;
            return Ok{};
        }
        case BinaryType::SystemClass:
        case BinaryType::Class: {
            const std::size_t nameAt = in_.Offset();
            std::string_view name;
            if (!in_.ReadStringView(name)) return Fail();
            // Arrays of one class repeat its name: the last one found is checked first.
            bool known = true;
            if (lastTypeName_ == nullptr || name != lastTypeName_->view()) {
                lastTypeName_ = registry_.TypeName(name);
                known = lastTypeName_ != nullptr;
                if (!known && !(open && mt.type == BinaryType::Class))
                    return Error{nameAt,
                                 "member type '" + Printable(name) + "' is not a registered record type"};
                if (!known && !IsValidUtf8(name.data(), name.size()))
                    return Error{nameAt, "type name is not valid UTF-8"};
            }
            mt.className = known ? *lastTypeName_ : Name(name);
            if (mt.type == BinaryType::Class) {
                const std::size_t libAt = in_.Offset();
                std::int32_t lib = 0;
                if (!in_.ReadI32(lib)) return Fail();
                auto it = libraries_.find(lib);
                if (it == libraries_.end())
                    return Error{libAt,
                                 "library id " + std::to_string(lib) + " is not defined before its use"};
                if (!known && it->second != registry_.gameLibrary)
                    return Error{nameAt, "member type '" + Printable(name) + "' from library '" +
                                             it->second.str() + "' is not a registered record type"};
                mt.library = it->second;
            }
            return Ok{};
        }
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            return Ok{};
        }
        return Error{at, "unknown member type " + Hex(static_cast<std::uint8_t>(mt.type))};
    }

    Result<BinaryType> ReadBinaryType() {
        const std::size_t at = in_.Offset();
        std::uint8_t b = 0;
        if (!in_.ReadU8(b)) return Fail();
        if (b > 7) return Error{at, "expected a member type (0 to 7), found " + Hex(b)};
        return static_cast<BinaryType>(b);
    }

    static bool Compatible(const MemberSpec& spec, const MemberType& mt) {
        switch (spec.kind) {
        case MemberKind::Primitive:
            return mt.type == BinaryType::Primitive && mt.primitive == spec.primitive;
        case MemberKind::String:
            return mt.type == BinaryType::String || mt.type == BinaryType::Object;
        case MemberKind::Reference:
            return mt.type != BinaryType::Primitive && mt.type != BinaryType::String;
        case MemberKind::Any:
            return true;
        }
        return false;
    }

    static std::string Describe(const MemberType& mt) {
        switch (mt.type) {
        case BinaryType::Primitive:
            return std::string("primitive ") + PrimitiveName(mt.primitive);
        case BinaryType::String:
            return "string";
        case BinaryType::Object:
            return "object";
        case BinaryType::SystemClass:
            return "system class " + mt.className.str();
        case BinaryType::Class:
            return "class " + mt.className.str();
        case BinaryType::ObjectArray:
            return "object array";
        case BinaryType::StringArray:
            return "string array";
        case BinaryType::PrimitiveArray:
            return std::string("array of ") + PrimitiveName(mt.primitive);
        }
        return "unknown";
    }

    // Class metadata with member types; validated against the registry before anything is kept.
    Result<ClassMeta> ReadClassMeta(std::uint8_t kind, std::int32_t& id, std::size_t start) {
        auto info = std::make_shared<ClassInfo>();
        if (!in_.ReadI32(id)) return Fail();
        const std::size_t nameAt = in_.Offset();
        std::string_view name;
        if (!in_.ReadStringView(name)) return Fail();
        const RecordType* type = registry_.Find(name);
        if (!type) {
            if (kind == kClassWithMembersAndTypes) return ReadUnknownClassMeta(std::move(info), name, nameAt);
            return Error{nameAt, "record type '" + Printable(name) + "' is not registered"};
        }
        info->name = *registry_.TypeName(type->name);
        const bool system = kind == kSystemClassWithMembersAndTypes;
        if (type->system != system)
            return Error{start, "record type '" + info->name + "' must be written " +
                                    (type->system ? "as a system class" : "with the game's library")};
        const std::size_t countAt = in_.Offset();
        std::int32_t count = 0;
        if (!in_.ReadI32(count)) return Fail();
        if (count < static_cast<std::int32_t>(type->requiredMembers) ||
            count > static_cast<std::int32_t>(type->members.size()))
            return Error{countAt, "record type '" + info->name + "' has " +
                                      std::to_string(type->members.size()) +
                                      " members, the stream declares " + std::to_string(count)};
        info->memberNames.resize(static_cast<std::size_t>(count));
        info->memberTypes.resize(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t at = in_.Offset();
            std::string_view member;
            if (!in_.ReadStringView(member)) return Fail();
            if (member != type->members[i].name)
                return Error{at, "member " + std::to_string(i) + " of '" + info->name + "' must be '" +
                                     type->members[i].name + "', found '" + Printable(member) + "'"};
            info->memberNames[i] = type->members[i].name;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            auto bt = ReadBinaryType();
            if (!bt) return bt.error();
            info->memberTypes[i].type = *bt;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t at = in_.Offset();
            if (auto s = ReadTypeInfo(info->memberTypes[i], at); !s) return s.error();
            if (!Compatible(type->members[i], info->memberTypes[i]))
                return Error{at, "member '" + info->memberNames[i] + "' of '" + info->name +
                                     "' is declared as " + Describe(info->memberTypes[i]) +
                                     ", which it cannot hold"};
        }
        if (kind == kClassWithMembersAndTypes) {
            const std::size_t libAt = in_.Offset();
            std::int32_t lib = 0;
            if (!in_.ReadI32(lib)) return Fail();
            auto it = libraries_.find(lib);
            if (it == libraries_.end())
                return Error{libAt, "library id " + std::to_string(lib) + " is not defined before its use"};
            if (it->second != registry_.gameLibrary)
                return Error{libAt, "record type '" + info->name + "' from library '" + it->second.str() +
                                        "', expected '" + registry_.gameLibrary + "'"};
            info->library = it->second;
        }
        return ClassMeta{std::move(info), type};
    }

    // A game-library class the registry does not know (a newer version's record): it describes itself, so
    // it is kept as written and never interpreted. Only a class of the game's library qualifies.
    Result<ClassMeta> ReadUnknownClassMeta(std::shared_ptr<ClassInfo> info, std::string_view name,
                                           std::size_t nameAt) {
        if (!IsValidUtf8(name.data(), name.size())) return Error{nameAt, "type name is not valid UTF-8"};
        const std::size_t countAt = in_.Offset();
        std::int32_t count = 0;
        if (!in_.ReadI32(count)) return Fail();
        // Each member takes at least a name length and a type byte.
        if (count < 0 || static_cast<std::uint64_t>(count) * 2 > in_.Remaining())
            return Error{countAt, "record type '" + Printable(name) + "' declares " + std::to_string(count) +
                                      " members, more than the input can hold"};
        const auto n = static_cast<std::size_t>(count);
        info->memberNames.resize(n);
        info->memberTypes.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            if (!in_.ReadString(info->memberNames[i])) return Fail();
        for (std::size_t i = 0; i < n; ++i) {
            auto bt = ReadBinaryType();
            if (!bt) return bt.error();
            info->memberTypes[i].type = *bt;
        }
        for (std::size_t i = 0; i < n; ++i)
            if (auto s = ReadTypeInfo(info->memberTypes[i], in_.Offset(), true); !s) return s.error();
        const std::size_t libAt = in_.Offset();
        std::int32_t lib = 0;
        if (!in_.ReadI32(lib)) return Fail();
        auto it = libraries_.find(lib);
        if (it == libraries_.end())
            return Error{libAt, "library id " + std::to_string(lib) + " is not defined before its use"};
        if (it->second != registry_.gameLibrary)
            return Error{nameAt, "record type '" + Printable(name) + "' from library '" + it->second.str() +
                                     "' is not registered"};
        info->name = Name(name);
        info->library = it->second;
        return ClassMeta{std::move(info), nullptr};
    }

    // Reads an object-defining record whose kind byte is already consumed; returns its id.
    // `slot` is the declared type of the member it fills (null at top level).
    Result<std::int32_t> ReadObjectRecord(std::uint8_t kind, std::size_t start, const MemberType* slot,
                                          bool any = false) {
        std::int32_t id = 0;
        switch (kind) {
        case kClassWithId:
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes: {
            ClassMeta meta;
            if (kind == kClassWithId) {
                std::int32_t metaId = 0;
                if (!in_.ReadI32(id) || !in_.ReadI32(metaId)) return Fail();
                const std::uint32_t at = classIndex_.Lookup(metaId);
                if (at == IdIndex::kNone)
                    return Error{start,
                                 "class metadata id " + std::to_string(metaId) + " is not defined earlier"};
                meta = classes_[at];
            } else {
                auto m = ReadClassMeta(kind, id, start);
                if (!m) return m.error();
                meta = std::move(*m);
            }
            if (auto s = CheckNewId(id, start); !s) return s.error();
            if (kind != kClassWithId) {
                classIndex_.Insert(id, static_cast<std::uint32_t>(classes_.size()));
                classes_.push_back(meta);
            }
            const auto count = static_cast<std::uint32_t>(meta.info->memberNames.size());
            ClassRecord& rec = tree_.Emplace<ClassRecord>(id, static_cast<std::uint32_t>(start));
            rec.info = std::move(meta.info);
            rec.members.reserve(count);
            if (auto s = PushFrame(
                    {static_cast<std::uint32_t>(tree_.objects.size() - 1), 0, count, false, meta.type},
                    start);
                !s)
                return s.error();
            return id;
        }
        case kBinaryObjectString: {
            if (slot && slot->type != BinaryType::String && slot->type != BinaryType::Object && !any)
                return Error{start, "a string where the member is declared as " + Describe(*slot)};
            std::string_view s;
            if (!in_.ReadI32(id)) return Fail();
            const std::size_t textAt = in_.Offset();
            if (!in_.ReadStringView(s)) return Fail();
            if (!IsValidUtf8(s.data(), s.size())) return Error{textAt, "string is not valid UTF-8"};
            if (auto st = CheckNewId(id, start); !st) return st.error();
            tree_.Emplace<StringRecord>(id, static_cast<std::uint32_t>(start)).value.assign(s);
            return id;
        }
        case kArraySingleObject:
        case kArraySingleString:
        case kArraySinglePrimitive:
        case kBinaryArray:
            if (slot && (slot->type == BinaryType::String || slot->type == BinaryType::Primitive))
                return Error{start, "an array where the member is declared as " + Describe(*slot)};
            return ReadArray(kind, start);
        case kSystemClassWithMembers:
        case kClassWithMembers:
            return Error{start, "class record without member types (" + Hex(kind) + ") is not accepted"};
        default:
            return Error{start, "expected an object record, found record type " + Hex(kind)};
        }
    }

    Result<std::int32_t> ReadArray(std::uint8_t kind, std::size_t start) {
        std::int32_t id = 0, length = 0;
        ArrayRecord arr;
        if (!in_.ReadI32(id)) return Fail();
        if (kind == kBinaryArray) {
            std::uint8_t shape = 0;
            std::int32_t rank = 0;
            const std::size_t shapeAt = in_.Offset();
            if (!in_.ReadU8(shape)) return Fail();
            if (shape != 0)
                return Error{shapeAt,
                             "only single-dimensional arrays are accepted, found shape " + Hex(shape)};
            const std::size_t rankAt = in_.Offset();
            if (!in_.ReadI32(rank)) return Fail();
            if (rank != 1) return Error{rankAt, "expected array rank 1, found " + std::to_string(rank)};
            if (!in_.ReadI32(length)) return Fail();
            auto bt = ReadBinaryType();
            if (!bt) return bt.error();
            arr.element.type = *bt;
            if (auto s = ReadTypeInfo(arr.element, in_.Offset(), true); !s) return s.error();
            if (arr.element.type == BinaryType::PrimitiveArray)
                return Error{start, "arrays of arrays are not accepted"};
            arr.form = ArrayForm::Binary;
        } else {
            if (!in_.ReadI32(length)) return Fail();
            if (kind == kArraySingleObject) {
                arr.form = ArrayForm::SingleObject;
                arr.element.type = BinaryType::Object;
            } else if (kind == kArraySingleString) {
                arr.form = ArrayForm::SingleString;
                arr.element.type = BinaryType::String;
            } else {
                arr.form = ArrayForm::SinglePrimitive;
                arr.element.type = BinaryType::Primitive;
                auto t = ReadPrimitiveType();
                if (!t) return t.error();
                arr.element.primitive = *t;
            }
        }
        if (length < 0) return Error{start, "negative array length " + std::to_string(length)};
        if (auto s = CheckNewId(id, start); !s) return s.error();
        const auto n = static_cast<std::uint32_t>(length);
        if (arr.element.type == BinaryType::Primitive) {
            // Raw items: their total size is known, so it is checked before anything is kept.
            const std::size_t size = PrimitiveSize(arr.element.primitive);
            if (static_cast<std::uint64_t>(n) * size > in_.Remaining())
                return Error{start, "array of " + std::to_string(n) + " " +
                                        PrimitiveName(arr.element.primitive) +
                                        " items needs more bytes than remain"};
            arr.items.reserve(n);
            for (std::uint32_t i = 0; i < n; ++i) {
                auto v = ReadPrimitiveValue(arr.element.primitive);
                if (!v) return v.error();
                arr.items.emplace_back(*v);
            }
            tree_.Add(id, std::move(arr)).offset = static_cast<std::uint32_t>(start);
            return id;
        }
        tree_.Add(id, std::move(arr)).offset = static_cast<std::uint32_t>(start);
        if (auto s =
                PushFrame({static_cast<std::uint32_t>(tree_.objects.size() - 1), 0, n, true, nullptr}, start);
            !s)
            return s.error();
        return id;
    }

    const MemberSpec& SlotSpec() const {
        const Frame& f = stack_.back();
        return f.type->members[f.next];
    }

    ValueList& SlotValues(const Frame& f) {
        auto& body = tree_.objects[f.object].body;
        if (f.isArray) return std::get<ArrayRecord>(body).items;
        return std::get<ClassRecord>(body).members;
    }

    // Declared type of the next slot of the top frame.
    const MemberType& SlotType() const {
        const Frame& f = stack_.back();
        const auto& body = tree_.objects[f.object].body;
        if (f.isArray) return std::get<ArrayRecord>(body).element;
        return std::get<ClassRecord>(body).info->memberTypes[f.next];
    }

    void Store(Value v, std::uint32_t times = 1) {
        Frame& f = stack_.back();
        auto& values = SlotValues(f);
        values.append(times, v);
        f.next += times;
        if (f.next == f.count) stack_.pop_back();
    }

    Status FillNextSlot() {
        // Only the kind is kept: the object list may grow while the slot is filled. Messages take a copy.
        const MemberType& declared = SlotType();
        MemberType slot{declared.type, declared.primitive, {}, {}};
        const bool inArray = stack_.back().isArray;
        // Members of unregistered records hold what their own declaration says.
        const bool any = !inArray && stack_.back().type && SlotSpec().kind == MemberKind::Any;
        if (slot.type == BinaryType::Primitive) {
            auto v = ReadPrimitiveValue(slot.primitive);
            if (!v) return v.error();
            Store(*v);
            return Ok{};
        }
        std::size_t start = in_.Offset();
        std::uint8_t kind = 0;
        for (;;) {
            start = in_.Offset();
            if (!in_.ReadU8(kind)) return Error{start, "expected a member value, input ends"};
            if (kind != kBinaryLibrary) break;
            if (auto s = ReadLibrary(start); !s) return s;
        }
        switch (kind) {
        case kObjectNull:
            Store(Null{});
            return Ok{};
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
            if (!inArray) return Error{start, "a run of nulls outside an array"};
            std::uint32_t count = 0;
            if (kind == kObjectNullMultiple256) {
                std::uint8_t c = 0;
                if (!in_.ReadU8(c)) return Fail();
                count = c;
            } else {
                std::int32_t c = 0;
                if (!in_.ReadI32(c)) return Fail();
                if (c < 0) return Error{start, "negative null count"};
                count = static_cast<std::uint32_t>(c);
            }
            const Frame& f = stack_.back();
            if (count == 0 || count > f.count - f.next)
                return Error{start, "run of " + std::to_string(count) + " nulls, the array has " +
                                        std::to_string(f.count - f.next) + " items left"};
            if (count > nullBudget_) return Error{start, "runs of nulls expand far beyond the input's size"};
            nullBudget_ -= count;
            Store(Null{}, count);
            return Ok{};
        }
        case kMemberReference: {
            std::int32_t id = 0;
            if (!in_.ReadI32(id)) return Fail();
            refs_.emplace_back(id, start);
            Store(Ref{id});
            return Ok{};
        }
        case kMemberPrimitiveTyped: {
            if (slot.type != BinaryType::Object && !any)
                return Error{start, "a boxed primitive where the member is declared as " + Describe(slot)};
            auto t = ReadPrimitiveType();
            if (!t) return t.error();
            auto v = ReadPrimitiveValue(*t);
            if (!v) return v.error();
            Store(*v);
            return Ok{};
        }
        case kMessageEnd:
            return Error{start, "message end while " + std::to_string(stack_.size()) +
                                    " records still expect member values"};
        default:
            break;
        }
        if (slot.type == BinaryType::String && kind != kBinaryObjectString)
            return Error{start, "expected a string, a reference or null, found record type " + Hex(kind)};
        // Reserve the slot before the new record pushes its own frame.
        Frame& parent = stack_.back();
        const std::uint32_t parentIndex = static_cast<std::uint32_t>(stack_.size() - 1);
        const std::uint32_t slotIndex = parent.next;
        SlotValues(parent).push_back(Null{});
        ++parent.next;
        const bool parentDone = parent.next == parent.count;
        auto id = ReadObjectRecord(kind, start, &slot, any);
        if (!id) return id.error();
        SlotValues(stack_[parentIndex])[slotIndex] = Ref{*id};
        if (parentDone) stack_.erase(stack_.begin() + parentIndex);
        return Ok{};
    }

    ByteReader in_;
    const RecordRegistry& registry_;
    DecodeLimits limits_;
    RecordTree tree_;
    std::vector<ClassMeta> classes_; // metadata by the id of the record that declared it
    IdIndex classIndex_;
    std::unordered_map<std::int32_t, Name> libraries_;
    const Name* lastTypeName_ = nullptr;
    std::vector<Frame> stack_;
    std::vector<std::pair<std::int32_t, std::size_t>> refs_;
    std::size_t nullBudget_ = 0;
    std::size_t rootAt_ = 0;
};

} // namespace

Result<RecordTree> DecodeNrbf(std::span<const std::uint8_t> bytes, const RecordRegistry& registry,
                              const DecodeLimits& limits) {
    Decoder d(bytes, registry, limits);
    return d.Run();
}

} // namespace Velmora::Serialization
