/*
 * Turns a .NET binary format (NRBF) stream into a RecordTree, or into one Error with an input
 * offset. After the header, Decode takes a top-level record when no frame is open and otherwise
 * lets FillNextSlot fill the next slot of the innermost frame; a nested record only adds a frame
 * to stack_, so nesting uses no C++ recursion. Libraries and class metadata must come before their
 * use, while references may point forward and are checked after the message end. Charge bounds
 * what the tree may take by the input's size. New class metadata reaches the registry's cache only
 * once the whole stream has decoded.
 */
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

std::string Hex(std::uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}
std::string Hex(RecordKind kind) {
    return Hex(static_cast<std::uint8_t>(kind));
}

// A name from the input for a message: valid UTF-8 as is, otherwise its bytes escaped.
std::string Printable(std::string_view s) {
    if (IsValidUtf8(s.data(), s.size())) return std::string(s);
    std::string out;
    // Bytes below 0x80 stay readable; a byte such as 0xE9 becomes \xE9, with substr(2) cutting the
    // "0x" that Hex puts in front.
    for (unsigned char c : s) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "\\x" + Hex(c).substr(2);
    }
    return out;
}

// What one object costs the tree besides its items: its record and its index entry.
constexpr std::size_t kObjectCost = sizeof(Object) + 2 * sizeof(std::uint32_t);

// `info` is shared with each record of the class, and `type` is null for a class the registry does
// not know.
struct ClassMeta {
    std::shared_ptr<const ClassInfo> info;
    const RecordType* type = nullptr;
};

// One container being filled: a class record's members or an array's items. The member types and specs
// live in the class metadata and the registry, which outlive the decode.
struct Frame {
    std::uint32_t object = 0;
    // `next` is the slot to fill and also the number of values already in the container. A frame
    // on top of the stack between two steps has `next` below `count`, which is what lets
    // FillNextSlot index without a check.
    std::uint32_t next = 0;
    std::uint32_t count = 0;
    bool isArray = false;
    BinaryType itemType = BinaryType::Object;           // for arrays
    PrimitiveType itemPrimitive = PrimitiveType::Int32; // for arrays
    const MemberType* memberTypes = nullptr;            // for classes
    // Null for unregistered classes; otherwise at least `count` entries long, because a stream may
    // declare fewer members than the registry has but not more.
    const MemberInfo* specs = nullptr;                  // for registered classes
    ValueList* values = nullptr;                        // the container's values
};

// The declared kind of the slot being filled, without its names (messages show the kind only).
struct SlotKind {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
};

// Metadata checked in this stream, remembered by the registry once the whole stream decodes.
struct FreshClass {
    RecordKind kind{};
    // A half-open range that starts at the class name, after the object id, so the same class
    // declared under another id still has the same bytes.
    std::size_t from = 0, to = 0; // its bytes in the input
    std::vector<std::pair<std::int32_t, Name>> libraries;
    ClassMeta meta;
};

// Every step returns true to go on, or false with `error_` set; the first error ends the decode.
class Decoder {
public:
    Decoder(std::span<const std::uint8_t> bytes, const RecordRegistry& registry, const DecodeLimits& limits)
        : in_(bytes)
        , registry_(registry)
        , limits_(limits) {
        memoryLeft_ = bytes.size() * limits.memoryPerInputByte + limits.memoryFloor;
        // A save spends about fifty bytes per object; every object takes at least five, so this stays within
        // what the input can hold.
        const std::size_t guess = std::min(bytes.size() / 40 + 16, limits.maxObjects);
        // An input of 4000 bytes reserves 4000 / 40 + 16 = 116 index entries and room for 58
        // references, or less if maxObjects is lower. These are starting sizes, not limits.
        tree_.index.reserve(guess);
        refs_.reserve(guess / 2);
        stack_.reserve(16);
        classes_.reserve(16);
        libraries_.reserve(4);
    }

    // Good for one call: the tree or the error is moved out. A stream that fails at any point
    // leaves nothing in the registry's cache, because the classes are handed over only after
    // Decode succeeds.
    Result<RecordTree> Run() {
        if (!Decode()) return std::move(error_);
        for (const FreshClass& f : fresh_) {
            const auto bytes = in_.From(f.from).first(f.to - f.from);
            // The metadata bytes are copied, as the cache entry stays in use after the caller's
            // input is gone.
            registry_.RememberClass(CachedClass{f.kind, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                                f.libraries, f.meta.info, f.meta.type});
        }
        return std::move(tree_);
    }

private:
    bool Decode() {
        if (in_.remaining() > limits_.maxInputBytes)
            return Fail(0, "input of " + std::to_string(in_.remaining()) + " bytes exceeds the limit of " +
                               std::to_string(limits_.maxInputBytes));
        if (!ReadHeader()) return false;
        // The message end is accepted only here, with no frame open; FillNextSlot rejects it while
        // a record still waits for values. Each pass consumes at least one byte or fails, so the
        // loop ends.
        for (;;) {
            if (stack_.empty()) {
                const std::size_t start = in_.offset();
                RecordKind kind{};
                if (!ReadKind(kind)) return Fail(start, "expected a record or the message end, input ends");
                if (kind == RecordKind::MessageEnd) break;
                if (kind == RecordKind::BinaryLibrary) {
                    if (!ReadLibrary(start)) return false;
                    continue;
                }
                std::int32_t id = 0;
                if (!ReadObjectRecord(kind, start, nullptr, false, id)) return false;
                continue;
            }
            if (!FillNextSlot()) return false;
        }
        if (!in_.atEnd()) return Fail(in_.offset(), "unexpected bytes after the message end");
        // A reference may precede the object it names, so targets can be looked up only now. The
        // error points at the referring record, whose offset was kept with the id.
        for (const auto& [id, at] : refs_)
            if (tree_.index.Lookup(id) == IdIndex::kNone)
                return Fail(at, "reference to object id " + std::to_string(id) +
                                    ", which the stream never defines");
        if (tree_.index.Lookup(tree_.rootId) == IdIndex::kNone)
            return Fail(rootAt_, "root object id " + std::to_string(tree_.rootId) + " is not in the stream");
        return true;
    }

    bool Fail(std::size_t at, std::string message) {
        error_ = Error{at, std::move(message)};
        return false;
    }
    // False means only that the input ended, and error_ is not set then: the caller words the
    // message. The byte is not range checked, so each switch over the kind needs a default branch
    // for unknown values.
    bool ReadKind(RecordKind& kind) {
        std::uint8_t byte = 0;
        if (!in_.ReadU8(byte)) return false;
        kind = static_cast<RecordKind>(byte);
        return true;
    }
    // Passes on the reader's own failure, so it is valid only straight after a read on in_ has
    // returned false.
    bool Fail() { return Fail(in_.failureOffset(), in_.failure()); }

    // Counts `bytes` of what the tree will hold against the input's allowance.
    bool Charge(std::size_t bytes, std::size_t at) {
        if (bytes > memoryLeft_)
            return Fail(at, "the decoded records would need far more memory than the input's size allows");
        // Cannot wrap below zero, since larger amounts were refused above. Nothing is ever given
        // back: the allowance covers the whole decode.
        memoryLeft_ -= bytes;
        return true;
    }

    bool ReadHeader() {
        RecordKind kind{};
        if (!ReadKind(kind)) return Fail(0, "expected the stream header, input is empty");
        if (kind != RecordKind::Header)
            return Fail(0, "expected the stream header record (0x00), found " + Hex(kind));
        rootAt_ = in_.offset();
        // Four 32-bit integers follow the kind byte: root id at offset 1, header id at 5, major
        // version at 9 and minor version at 13. That is why a version error points at rootAt_ + 8.
        // The header id is read to step over it and is not checked.
        std::int32_t root = 0, header = 0, major = 0, minor = 0;
        if (!in_.ReadI32(root) || !in_.ReadI32(header) || !in_.ReadI32(major) || !in_.ReadI32(minor))
            return Fail();
        if (major != 1 || minor != 0)
            return Fail(rootAt_ + 8, "expected format version 1.0, found " + std::to_string(major) + "." +
                                         std::to_string(minor));
        // 0 is refused for objects as well (see CheckNewId), so such a root could never be found.
        // Whether a nonzero root exists is known only after the last record.
        if (root == 0) return Fail(rootAt_, "root object id is 0");
        tree_.rootId = root;
        return true;
    }

    bool ReadLibrary(std::size_t start) {
        std::int32_t id = 0;
        if (!in_.ReadI32(id)) return Fail();
        const std::size_t nameAt = in_.offset();
        std::string_view name;
        if (!in_.ReadStringView(name)) return Fail();
        if (!IsValidUtf8(name.data(), name.size())) return Fail(nameAt, "string is not valid UTF-8");
        // The usual library reuses the registry's Name instead of building another one from the
        // text.
        Name shared = name == registry_.gameLibrary ? registry_.gameLibraryName() : Name(name);
        if (!Charge(name.size() + sizeof(Name), start)) return false;
        // The index stores the position the name is about to take, so the insertion has to come
        // before the push_back below.
        if (!libraryIndex_.Insert(id, static_cast<std::uint32_t>(libraries_.size())))
            return Fail(start, "library id " + std::to_string(id) + " defined twice");
        libraries_.push_back(std::move(shared));
        return true;
    }

    // The library `lib` names, found and noted as one the current metadata depends on.
    const Name* Library(std::int32_t lib, std::size_t at) {
        // The returned pointer goes into libraries_, which can reallocate when the next library
        // record arrives. Callers copy the Name at once and do not keep the pointer.
        const std::uint32_t found = libraryIndex_.Lookup(lib);
        if (found == IdIndex::kNone) {
            Fail(at, "library id " + std::to_string(lib) + " is not defined before its use");
            return nullptr;
        }
        // The id is kept with the name because the cached bytes contain only the id, and another
        // stream may use that id for a different library. A library named by several members is
        // listed several times, which does no harm to the comparison.
        metaLibraries_.emplace_back(lib, libraries_[found]);
        return &libraries_[found];
    }

    // The library id that ends a class's metadata, as the library it names.
    bool ReadLibraryId(Name& library) {
        const std::size_t at = in_.offset();
        std::int32_t lib = 0;
        if (!in_.ReadI32(lib)) return Fail();
        const Name* found = Library(lib, at);
        if (!found) return false;
        library = *found;
        return true;
    }

    // Has to pass before the id enters the tree or classIndex_, because the insertions that follow
    // do not test for duplicates themselves. Negative ids are allowed; only 0 is refused. Success
    // also charges the object's fixed cost, so it is called once per object.
    bool CheckNewId(std::int32_t id, std::size_t at) {
        if (id == 0) return Fail(at, "object id 0 is not allowed");
        if (tree_.index.Lookup(id) != IdIndex::kNone)
            return Fail(at, "object id " + std::to_string(id) + " defined twice");
        if (tree_.objects.size() >= limits_.maxObjects)
            return Fail(at, "more than " + std::to_string(limits_.maxObjects) + " objects");
        return Charge(kObjectCost, at);
    }

    bool PushFrame(Frame f, std::size_t at) {
        // An empty container is already complete. Pushed, it would make FillNextSlot read a value
        // that the stream does not have.
        if (f.count == 0) return true;
        // A parent whose last slot is being filled is still on the stack here and goes only
        // afterwards. A long chain linked through last members therefore holds at most two of its
        // frames at a time and does not run into the limit by its length.
        if (stack_.size() >= limits_.maxDepth)
            return Fail(at, "records nested deeper than " + std::to_string(limits_.maxDepth));
        stack_.push_back(f);
        return true;
    }

    bool ReadPrimitiveType(PrimitiveType& out) {
        const std::size_t at = in_.offset();
        std::uint8_t b = 0;
        if (!in_.ReadU8(b)) return Fail();
        out = static_cast<PrimitiveType>(b);
        // PrimitiveSize gives 0 for types without an accepted fixed size. Past this check
        // ReadPrimitiveValue can rely on the size.
        if (PrimitiveSize(out) == 0)
            return Fail(at, "primitive type " + Hex(b) + " (" + PrimitiveName(out) + ") is not accepted");
        return true;
    }

    bool ReadPrimitiveValue(PrimitiveType t, Primitive& out) {
        const std::size_t at = in_.offset();
        std::uint64_t bits = 0;
        if (!in_.ReadRaw(PrimitiveSize(t), bits)) return Fail();
        // Other primitives accept every bit pattern. The bits are kept zero-extended, so an Int32
        // of -1 is held as 0xFFFFFFFF and whoever reads it must narrow it by its type.
        if (t == PrimitiveType::Boolean && bits > 1)
            return Fail(at, "expected a boolean (0 or 1), found " + std::to_string(bits));
        out = Primitive{t, bits};
        return true;
    }

    // The additional type information of one declared member or array element type. A type the registry does
    // not know is carried by its name; the records that fill the member are checked on their own.
    bool ReadTypeInfo(MemberType& mt, std::size_t at) {
        // Reads only what the type byte calls for: a primitive type byte, a class name, a class
        // name with a library id, or nothing at all for strings, objects and their arrays.
        switch (mt.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return ReadPrimitiveType(mt.primitive);
        case BinaryType::SystemClass:
        case BinaryType::Class: {
            const std::size_t nameAt = in_.offset();
            std::string_view name;
            if (!in_.ReadStringView(name)) return Fail();
            // Arrays of one class repeat its name: the last one found is checked first.
            bool known = true;
            if (lastTypeName_ == nullptr || name != lastTypeName_->view()) {
                // Points into the registry, or becomes null for an unknown name, so the next name
                // is looked up again. With `known` true the pointer is therefore not null when it
                // is dereferenced below.
                lastTypeName_ = registry_.TypeName(name);
                known = lastTypeName_ != nullptr;
                if (!known && !IsValidUtf8(name.data(), name.size()))
                    return Fail(nameAt, "type name is not valid UTF-8");
                // Known names share the registry's Name and cost nothing; an unknown one is
                // charged at each occurrence, as each gets a Name of its own.
                if (!known && !Charge(name.size() + sizeof(std::string), nameAt)) return false;
            }
            mt.className = known ? *lastTypeName_ : Name(name);
            // A system class has no library id after its name. Reading one here would shift
            // everything that follows by four bytes.
            if (mt.type == BinaryType::Class) {
                const std::size_t libAt = in_.offset();
                std::int32_t lib = 0;
                if (!in_.ReadI32(lib)) return Fail();
                const Name* library = Library(lib, libAt);
                if (!library) return false;
                mt.library = *library;
            }
            return true;
        }
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            return true;
        }
        return Fail(at, "unknown member type " + Hex(static_cast<std::uint8_t>(mt.type)));
    }

    bool ReadBinaryType(BinaryType& out) {
        const std::size_t at = in_.offset();
        std::uint8_t b = 0;
        if (!in_.ReadU8(b)) return Fail();
        // Tested before the cast, so the code after it only meets the eight declared types.
        if (b > 7) return Fail(at, "expected a member type (0 to 7), found " + Hex(b));
        out = static_cast<BinaryType>(b);
        return true;
    }

    // Compares the declaration in the stream with the registered member, before any value is read.
    // A primitive must match exactly, a string may also be declared as a plain object, and a
    // reference takes everything but primitives and strings. The values that arrive later are
    // checked against the stream's declaration, not against this kind, apart from Any.
    static bool Compatible(const MemberInfo& member, const MemberType& mt) {
        switch (member.kind) {
        case MemberKind::Primitive:
            return mt.type == BinaryType::Primitive && mt.primitive == member.primitive;
        case MemberKind::String:
            return mt.type == BinaryType::String || mt.type == BinaryType::Object;
        case MemberKind::Reference:
            return mt.type != BinaryType::Primitive && mt.type != BinaryType::String;
        case MemberKind::Any:
            return true;
        }
        return false;
    }

    static std::string Describe(const SlotKind& slot) {
        return Describe(MemberType{slot.type, slot.primitive, {}, {}});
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

    // Class metadata with member types; validated against the registry before anything is kept. Metadata
    // met in an earlier stream under the same libraries comes from the registry's cache.
    bool ReadClassMeta(RecordKind kind, std::int32_t& id, std::size_t start, ClassMeta& out) {
        if (!in_.ReadI32(id)) return Fail();
        // Taken after the id, so the cache lookup and the remembered bytes both begin at the name.
        const std::size_t nameAt = in_.offset();
        std::string_view name;
        if (!in_.ReadStringView(name)) return Fail();
        if (const CachedClass* c = registry_.FindClass(kind, name, in_.From(nameAt));
            c && SameLibraries(*c)) {
            // On a hit the whole metadata is stepped over without parsing or checking it again;
            // that was done when the entry was made. The position must land exactly behind the
            // library id, if there is one, where the first member value starts.
            in_.Seek(nameAt + c->bytes.size());
            out = ClassMeta{registry_.Share(*c), c->type};
            return true;
        }
        // Array element types also add to this list through Library, so it has to be emptied for
        // the entry below to hold this class's libraries alone.
        metaLibraries_.clear();
        const RecordType* type = registry_.Find(name);
        if (!type) {
            if (kind != RecordKind::ClassWithMembersAndTypes &&
                kind != RecordKind::SystemClassWithMembersAndTypes)
                return Fail(nameAt, "record type '" + Printable(name) + "' is not registered");
            if (!ReadUnknownClassMeta(kind, name, nameAt, out)) return false;
        } else if (!ReadRegisteredClassMeta(kind, type, start, out)) {
            return false;
        }
        // Runs before the object id is checked, which is harmless: if that check fails the decode
        // fails, and Run hands nothing to the registry.
        fresh_.push_back(FreshClass{kind, nameAt, in_.offset(), metaLibraries_, out});
        return true;
    }

    bool SameLibraries(const CachedClass& c) const {
        // Equal bytes are not enough: they may say library 2 in both streams while 2 names
        // something else here. Every id must already be defined in this stream with the same name.
        // Metadata that names no library always matches.
        for (const auto& [lib, name] : c.libraries) {
            const std::uint32_t at = libraryIndex_.Lookup(lib);
            if (at == IdIndex::kNone || libraries_[at] != name) return false;
        }
        return true;
    }

    bool ReadRegisteredClassMeta(RecordKind kind, const RecordType* type, std::size_t start, ClassMeta& out) {
        auto info = std::make_shared<ClassInfo>();
        info->name = *registry_.TypeName(type->name);
        info->registered = type;
        const std::size_t countAt = in_.offset();
        std::int32_t count = 0;
        if (!in_.ReadI32(count)) return Fail();
        // The signed comparison also turns away negative counts. With five registered members of
        // which three are required, 3, 4 and 5 pass; as names are compared by position, a shorter
        // declaration can only leave out members at the end. A record can thus hold fewer values
        // than its registered type has members.
        if (count < static_cast<std::int32_t>(type->requiredMembers) ||
            count > static_cast<std::int32_t>(type->members.size()))
            return Fail(countAt, "record type '" + info->name + "' has " +
                                     std::to_string(type->members.size()) + " members, the stream declares " +
                                     std::to_string(count));
        // Needs no charge: the count is bounded by the registry, not by the input.
        info->memberNames.resize(static_cast<std::size_t>(count));
        info->memberTypes.resize(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t at = in_.offset();
            std::string_view member;
            if (!in_.ReadStringView(member)) return Fail();
            if (member != type->members[i].name)
                return Fail(at, "member " + std::to_string(i) + " of '" + info->name + "' must be '" +
                                    type->members[i].name + "', found '" + Printable(member) + "'");
            info->memberNames[i] = type->members[i].name;
        }
        // The stream stores the metadata in columns: all names, then all type bytes, then the
        // additional information of those members that have any. The loops cannot be merged
        // without reading bytes in the wrong order.
        for (std::int32_t i = 0; i < count; ++i)
            if (!ReadBinaryType(info->memberTypes[i].type)) return false;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t at = in_.offset();
            if (!ReadTypeInfo(info->memberTypes[i], at)) return false;
            if (!Compatible(type->members[i], info->memberTypes[i]))
                return Fail(at, "member '" + info->memberNames[i] + "' of '" + info->name +
                                    "' is declared as " + Describe(info->memberTypes[i]) +
                                    ", which it cannot hold");
        }
        // Only this kind ends with a library id. For a system class `library` keeps its default
        // value.
        if (kind == RecordKind::ClassWithMembersAndTypes && !ReadLibraryId(info->library)) return false;
        (void)start;
        out = ClassMeta{std::move(info), type};
        return true;
    }

    // A class the registry does not know (a newer version's record, another writer's comparer): it describes
    // itself, so it is kept as written and never interpreted.
    bool ReadUnknownClassMeta(RecordKind kind, std::string_view name, std::size_t nameAt, ClassMeta& out) {
        if (!IsValidUtf8(name.data(), name.size())) return Fail(nameAt, "type name is not valid UTF-8");
        auto info = std::make_shared<ClassInfo>();
        const std::size_t countAt = in_.offset();
        std::int32_t count = 0;
        if (!in_.ReadI32(count)) return Fail();
        // Each member takes at least a name length and a type byte.
        if (count < 0 || static_cast<std::uint64_t>(count) * 2 > in_.remaining())
            return Fail(countAt, "record type '" + Printable(name) + "' declares " + std::to_string(count) +
                                     " members, more than the input can hold");
        const auto n = static_cast<std::size_t>(count);
        // Charged before the resizes, so a large claimed count fails here rather than in the
        // allocator. The characters of the member names are not known yet and are charged one by
        // one below.
        if (!Charge(sizeof(ClassInfo) + name.size() + n * (sizeof(std::string) + sizeof(MemberType)), nameAt))
            return false;
        info->memberNames.resize(n);
        info->memberTypes.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // These names are kept, so they go through the reader that checks UTF-8. The
            // registered path can use plain views, because it compares them with known names and
            // keeps the registry's spelling.
            if (!in_.ReadString(info->memberNames[i])) return Fail();
            if (!Charge(info->memberNames[i].size(), nameAt)) return false;
        }
        for (std::size_t i = 0; i < n; ++i)
            if (!ReadBinaryType(info->memberTypes[i].type)) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (!ReadTypeInfo(info->memberTypes[i], in_.offset())) return false;
        if (kind == RecordKind::ClassWithMembersAndTypes && !ReadLibraryId(info->library)) return false;
        info->name = Name(name);
        // The null type leaves the frame's `specs` null, so slots of such records follow only the
        // types declared in the stream.
        out = ClassMeta{std::move(info), nullptr};
        return true;
    }

    // Reads an object-defining record whose kind byte is already consumed, into `id`.
    // `slot` is the declared type of the member it fills (null at top level).
    bool ReadObjectRecord(RecordKind kind, std::size_t start, const SlotKind* slot, bool any,
                          std::int32_t& id) {
        // Only the record's own head is read here. Its members or items are left to later
        // FillNextSlot calls through the frame it pushes; strings and primitive arrays are the
        // exceptions and are complete on return.
        switch (kind) {
        case RecordKind::ClassWithId:
        case RecordKind::SystemClassWithMembersAndTypes:
        case RecordKind::ClassWithMembersAndTypes: {
            std::uint32_t metaAt = 0;
            if (kind == RecordKind::ClassWithId) {
                std::int32_t metaId = 0;
                if (!in_.ReadI32(id) || !in_.ReadI32(metaId)) return Fail();
                // Metadata is known by the object id of the record that declared it. If object 5
                // declared a class, a later record with metaId 5 reuses its names and types and
                // carries only ids and values.
                metaAt = classIndex_.Lookup(metaId);
                if (metaAt == IdIndex::kNone)
                    return Fail(start,
                                "class metadata id " + std::to_string(metaId) + " is not defined earlier");
                if (!CheckNewId(id, start)) return false;
            } else {
                ClassMeta fresh;
                // `id` is filled by ReadClassMeta, so the checks must run in this order.
                if (!ReadClassMeta(kind, id, start, fresh) || !CheckNewId(id, start)) return false;
                metaAt = static_cast<std::uint32_t>(classes_.size());
                classIndex_.Insert(id, metaAt);
                classes_.push_back(std::move(fresh));
            }
            const ClassMeta& meta = classes_[metaAt];
            const auto count = static_cast<std::uint32_t>(meta.info->memberNames.size());
            Frame frame;
            frame.object = static_cast<std::uint32_t>(tree_.objects.size());
            frame.count = count;
            // Points into the shared ClassInfo, not into classes_, so it stays valid when classes_
            // grows while this record is still being filled.
            frame.memberTypes = meta.info->memberTypes.data();
            frame.specs = meta.type ? meta.type->members.data() : nullptr;
            // A class of 1000 members is described once, but each further record of it takes only
            // nine bytes of head (kind and two ids) and reserves 1000 values. This charge stops
            // such growth. It covers the members in full, so Store and FillNextSlot charge for
            // array items only. Up to kInline members cost nothing beyond kObjectCost.
            if (count > ValueList::kInline && !Charge(count * sizeof(Value), start)) return false;
            ClassRecord& rec = NewObject<ClassRecord>(id, start);
            rec.info = meta.info;
            rec.members.reserve(count);
            frame.values = &rec.members;
            return PushFrame(frame, start);
        }
        case RecordKind::BinaryObjectString: {
            // A null `slot` means top level, where any string is fine. `any` lifts the restriction
            // for registered members that take every kind of value.
            if (slot && slot->type != BinaryType::String && slot->type != BinaryType::Object && !any)
                return Fail(start, "a string where the member is declared as " + Describe(*slot));
            std::string_view s;
            if (!in_.ReadI32(id)) return Fail();
            const std::size_t textAt = in_.offset();
            if (!in_.ReadStringView(s)) return Fail();
            // Checked and charged on the view, so that text is copied into the tree only after it
            // has passed.
            if (!IsValidUtf8(s.data(), s.size())) return Fail(textAt, "string is not valid UTF-8");
            if (!CheckNewId(id, start) || !Charge(s.size(), start)) return false;
            NewObject<StringRecord>(id, start).value.assign(s);
            return true;
        }
        case RecordKind::ArraySingleObject:
        case RecordKind::ArraySingleString:
        case RecordKind::ArraySinglePrimitive:
        case RecordKind::BinaryArray:
            if (slot && (slot->type == BinaryType::String || slot->type == BinaryType::Primitive))
                return Fail(start, "an array where the member is declared as " + Describe(*slot));
            return ReadArray(kind, start, id);
        case RecordKind::SystemClassWithMembers:
        case RecordKind::ClassWithMembers:
            return Fail(start, "class record without member types (" + Hex(kind) + ") is not accepted");
        default:
            return Fail(start, "expected an object record, found record type " + Hex(kind));
        }
    }

    bool ReadArray(RecordKind kind, std::size_t start, std::int32_t& id) {
        std::int32_t length = 0;
        ArrayRecord arr;
        if (!in_.ReadI32(id)) return Fail();
        if (kind == RecordKind::BinaryArray) {
            std::uint8_t shape = 0;
            std::int32_t rank = 0;
            const std::size_t shapeAt = in_.offset();
            if (!in_.ReadU8(shape)) return Fail();
            if (shape != 0)
                return Fail(shapeAt,
                            "only single-dimensional arrays are accepted, found shape " + Hex(shape));
            const std::size_t rankAt = in_.offset();
            if (!in_.ReadI32(rank)) return Fail();
            // Checked before the length is read, because the format gives one length per
            // dimension: a higher rank would have more of them and move the element type further
            // back.
            if (rank != 1) return Fail(rankAt, "expected array rank 1, found " + std::to_string(rank));
            if (!in_.ReadI32(length)) return Fail();
            if (!ReadBinaryType(arr.element.type)) return false;
            if (!ReadTypeInfo(arr.element, in_.offset())) return false;
            if (arr.element.type == BinaryType::PrimitiveArray)
                return Fail(start, "arrays of arrays are not accepted");
            arr.form = ArrayForm::Binary;
        } else {
            if (!in_.ReadI32(length)) return Fail();
            if (kind == RecordKind::ArraySingleObject) {
                arr.form = ArrayForm::SingleObject;
                arr.element.type = BinaryType::Object;
            } else if (kind == RecordKind::ArraySingleString) {
                arr.form = ArrayForm::SingleString;
                arr.element.type = BinaryType::String;
            } else {
                arr.form = ArrayForm::SinglePrimitive;
                arr.element.type = BinaryType::Primitive;
                if (!ReadPrimitiveType(arr.element.primitive)) return false;
            }
        }
        // Must precede the conversion to unsigned, which would turn -1 into 4294967295 items.
        if (length < 0) return Fail(start, "negative array length " + std::to_string(length));
        if (!CheckNewId(id, start)) return false;
        const auto n = static_cast<std::uint32_t>(length);
        // Used for primitive items only. 1000 items of four bytes need 4000 bytes of input; the
        // product is taken in 64 bits, so the largest length times 8 cannot wrap.
        const std::size_t size = PrimitiveSize(arr.element.primitive);
        // Raw items: their total size is known, so it is checked before anything is kept.
        if (arr.element.type == BinaryType::Primitive &&
            static_cast<std::uint64_t>(n) * size > in_.remaining())
            return Fail(start, "array of " + std::to_string(n) + " " + PrimitiveName(arr.element.primitive) +
                                   " items needs more bytes than remain");
        const auto position = static_cast<std::uint32_t>(tree_.objects.size());
        ArrayRecord& kept = NewObject<ArrayRecord>(id, start);
        kept.form = arr.form;
        kept.element = std::move(arr.element);
        if (kept.element.type == BinaryType::Primitive) {
            // Memory is counted in Values, not input bytes: 1000 one-byte items cost 1000 *
            // sizeof(Value). The charge comes before the reserve, so a refused array allocates no
            // items.
            if (!Charge(static_cast<std::size_t>(n) * sizeof(Value), start)) return false;
            kept.items.reserve(n);
            for (std::uint32_t i = 0; i < n; ++i) {
                Primitive v;
                if (!ReadPrimitiveValue(kept.element.primitive, v)) return false;
                kept.items.push_back(v);
            }
            return true;
        }
        // Items are charged as they come: a claimed length costs nothing up front.
        Frame frame;
        frame.object = position;
        // May be 0, in which case PushFrame adds nothing and the array is complete as it stands.
        frame.count = n;
        frame.isArray = true;
        frame.itemType = kept.element.type;
        frame.itemPrimitive = kept.element.primitive;
        frame.values = &kept.items;
        return PushFrame(frame, start);
    }

    ValueList& SlotValues(const Frame& f) { return *f.values; }

    // A new object of kind T; objects never move, so the open frames keep their containers.
    template <class T> T& NewObject(std::int32_t id, std::size_t start) {
        return tree_.EmplaceAbsent<T>(id, static_cast<std::uint32_t>(start));
    }

    bool Store(Value v, std::uint32_t times = 1) {
        Frame& f = stack_.back();
        // Class members were charged when their record was made. A run of nulls is charged in full
        // before it is appended, since a five-byte record can claim a very long one.
        if (f.isArray && !Charge(static_cast<std::size_t>(times) * sizeof(Value), in_.offset())) return false;
        auto& values = SlotValues(f);
        if (times == 1)
            values.push_back(v);
        else
            values.append(times, v);
        f.next += times;
        // `f` refers to the popped frame from here on and must not be used again. The finished
        // object needs no further step: its parent's slot already holds the reference to it.
        if (f.next == f.count) stack_.pop_back();
        return true;
    }

    bool FillNextSlot() {
        const Frame& top = stack_.back();
        const bool inArray = top.isArray;
        SlotKind slot{top.itemType, top.itemPrimitive};
        // Members of unregistered records hold what their own declaration says.
        bool any = false;
        if (!inArray) {
            // Copied out of the frame, because `slot` is still needed when the stack may have
            // changed.
            slot = SlotKind{top.memberTypes[top.next].type, top.memberTypes[top.next].primitive};
            any = top.specs && top.specs[top.next].kind == MemberKind::Any;
        }
        // Primitive slots have no record around them: the next bytes are the value itself, with no
        // kind byte. Reading a kind first would consume part of the value.
        if (slot.type == BinaryType::Primitive) {
            Primitive v;
            if (!ReadPrimitiveValue(slot.primitive, v)) return false;
            return Store(v);
        }
        std::size_t start = in_.offset();
        RecordKind kind{};
        // Library records may stand in front of a value without being one. `start` is taken again
        // each time, so errors and the new object's offset refer to the record that fills the
        // slot.
        for (;;) {
            start = in_.offset();
            if (!ReadKind(kind)) return Fail(start, "expected a member value, input ends");
            if (kind != RecordKind::BinaryLibrary) break;
            if (!ReadLibrary(start)) return false;
        }
        switch (kind) {
        case RecordKind::ObjectNull:
            return Store(Null{});
        case RecordKind::ObjectNullMultiple256:
        case RecordKind::ObjectNullMultiple: {
            // One class member takes one value, so a run could spill over into members of other
            // types.
            if (!inArray) return Fail(start, "a run of nulls outside an array");
            std::uint32_t count = 0;
            if (kind == RecordKind::ObjectNullMultiple256) {
                std::uint8_t c = 0;
                if (!in_.ReadU8(c)) return Fail();
                count = c;
            } else {
                std::int32_t c = 0;
                if (!in_.ReadI32(c)) return Fail();
                if (c < 0) return Fail(start, "negative null count");
                count = static_cast<std::uint32_t>(c);
            }
            const Frame& f = stack_.back();
            // With ten items of which four are filled, a run of 1 to 6 is accepted. The
            // subtraction cannot wrap, as `next` is below `count` for an open frame.
            if (count == 0 || count > f.count - f.next)
                return Fail(start, "run of " + std::to_string(count) + " nulls, the array has " +
                                       std::to_string(f.count - f.next) + " items left");
            return Store(Null{}, count);
        }
        case RecordKind::MemberReference: {
            std::int32_t id = 0;
            if (!in_.ReadI32(id)) return Fail();
            // sizeof does not evaluate its operand, so refs_ may be empty here.
            if (!Charge(sizeof(refs_[0]), start)) return false;
            refs_.emplace_back(id, start);
            return Store(Ref{id});
        }
        case RecordKind::MemberPrimitiveTyped: {
            // A boxed value carries its own primitive type, so it fits only where the declaration
            // leaves the type open.
            if (slot.type != BinaryType::Object && !any)
                return Fail(start, "a boxed primitive where the member is declared as " + Describe(slot));
            PrimitiveType t;
            Primitive v;
            if (!ReadPrimitiveType(t) || !ReadPrimitiveValue(t, v)) return false;
            return Store(v);
        }
        case RecordKind::MessageEnd:
            return Fail(start, "message end while " + std::to_string(stack_.size()) +
                                   " records still expect member values");
        default:
            break;
        }
        // Nulls and references were handled above; of the records that define an object, a string
        // slot takes only a string.
        if (slot.type == BinaryType::String && kind != RecordKind::BinaryObjectString)
            return Fail(start, "expected a string, a reference or null, found record type " + Hex(kind));
        // Reserve the slot before the new record pushes its own frame.
        Frame& parent = stack_.back();
        // Indexes, because ReadObjectRecord may push a frame and reallocate stack_, after which
        // `parent` would dangle. For the same reason `parentDone` is worked out before the call.
        const std::uint32_t parentIndex = static_cast<std::uint32_t>(stack_.size() - 1);
        const std::uint32_t slotIndex = parent.next;
        if (parent.isArray && !Charge(sizeof(Value), start)) return false;
        // A null holds the place, since the child's id is not known until its record is read.
        SlotValues(parent).push_back(Null{});
        ++parent.next;
        const bool parentDone = parent.next == parent.count;
        std::int32_t id = 0;
        if (!ReadObjectRecord(kind, start, &slot, any, id)) return false;
        // The container itself has not moved and its earlier values keep their positions, so the
        // placeholder is still at slotIndex.
        SlotValues(stack_[parentIndex])[slotIndex] = Ref{id};
        // The child's frame, if it has one, lies above the parent: with the parent at 3 and the
        // child at 4, the child moves down to 3 and is filled next. A child without a frame leaves
        // the parent on top, and this simply removes it.
        if (parentDone) stack_.erase(stack_.begin() + parentIndex);
        return true;
    }

    ByteReader in_;
    const RecordRegistry& registry_;
    DecodeLimits limits_;
    RecordTree tree_;
    Error error_;
    std::vector<ClassMeta> classes_; // metadata by the id of the record that declared it
    IdIndex classIndex_;
    std::vector<Name> libraries_; // by the order of their records
    IdIndex libraryIndex_;
    std::vector<std::pair<std::int32_t, Name>> metaLibraries_; // libraries the metadata being read names
    std::vector<FreshClass> fresh_;
    const Name* lastTypeName_ = nullptr;
    std::vector<Frame> stack_;
    // Id and record offset of each reference, for the check after the message end.
    std::vector<std::pair<std::int32_t, std::size_t>> refs_;
    std::size_t memoryLeft_ = 0;
    // Offset of the root id in the header, kept for the error raised when that object turns out to
    // be absent.
    std::size_t rootAt_ = 0;
};

} // namespace

Result<RecordTree> DecodeNrbf(std::span<const std::uint8_t> bytes, const RecordRegistry& registry,
                              const DecodeLimits& limits) {
    // Also covers the reserves in the constructor and the copies Run makes for the cache. The
    // Decoder is destroyed on the way out, so no partial tree reaches the caller; other exceptions
    // pass through.
    try {
        Decoder d(bytes, registry, limits);
        return d.Run();
    } catch (const std::bad_alloc&) {
        return Error{0, "out of memory while decoding " + std::to_string(bytes.size()) + " bytes"};
    }
}

} // namespace Velmora::Serialization
