#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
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

// The byte that starts every record.
enum class RecordKind : std::uint8_t {
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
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
constexpr std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    default:
        return 0;
    }
}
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

// An immutable name shared by every copy (type and library names repeat across a stream, some over 200
// bytes long). Copies share one string; comparison is by content.
class Name {
public:
    Name() = default;
    Name(std::string_view s)
        : p_(s.empty() ? nullptr : std::make_shared<const std::string>(s)) {}
    Name(const std::string& s)
        : Name(std::string_view(s)) {}
    Name(const char* s)
        : Name(std::string_view(s)) {}

    // A name that refers to `s` without owning it: copies cost no reference counting. `s` must outlive every
    // copy (the names of a registry that is never destroyed).
    static Name Borrowed(const std::string& s) {
        Name n;
        if (!s.empty()) n.p_ = std::shared_ptr<const std::string>(std::shared_ptr<const std::string>(), &s);
        return n;
    }

    const std::string& str() const { return p_ ? *p_ : Empty(); }
    operator const std::string&() const { return str(); }
    std::string_view view() const { return str(); }
    bool empty() const { return !p_; }
    std::size_t size() const { return str().size(); }
    bool operator==(const Name& o) const { return p_ == o.p_ || view() == o.view(); }
    bool operator==(std::string_view o) const { return view() == o; }
    bool operator==(const std::string& o) const { return view() == o; }
    bool operator==(const char* o) const { return view() == o; }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<const std::string> p_;
};

// Names join messages and keys like strings.
inline std::string operator+(const std::string& a, const Name& b) {
    return a + b.str();
}
inline std::string operator+(const char* a, const Name& b) {
    return a + b.str();
}
inline std::string operator+(const Name& a, char b) {
    return a.str() + b;
}

// The declared type of a class member or of an array's items.
struct MemberType {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // for Primitive and PrimitiveArray
    Name className;                                 // for SystemClass and Class
    Name library;                                   // for Class: the library's name
    bool operator==(const MemberType&) const = default;
};

// Members or items, the first few stored in place: most records of a save hold two to four.
class ValueList {
public:
    static constexpr std::uint32_t kInline = 4;

    ValueList() = default;
    ValueList(std::initializer_list<Value> init) { Append(init.begin(), init.size()); }
    ValueList(const ValueList& o) { Append(o.data(), o.size()); }
    ValueList(ValueList&& o) noexcept { Take(o); }
    ValueList& operator=(const ValueList& o) {
        if (this != &o) {
            size_ = 0;
            Append(o.data(), o.size());
        }
        return *this;
    }
    ValueList& operator=(ValueList&& o) noexcept {
        if (this != &o) {
            Release();
            Take(o);
        }
        return *this;
    }
    ValueList& operator=(std::initializer_list<Value> init) {
        size_ = 0;
        Append(init.begin(), init.size());
        return *this;
    }
    ~ValueList() { Release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Value* data() { return heap_ ? heap_ : Inline(); }
    const Value* data() const { return heap_ ? heap_ : Inline(); }
    Value* begin() { return data(); }
    Value* end() { return data() + size_; }
    const Value* begin() const { return data(); }
    const Value* end() const { return data() + size_; }
    Value& operator[](std::size_t i) { return data()[i]; }
    const Value& operator[](std::size_t i) const { return data()[i]; }
    Value& back() { return data()[size_ - 1]; }

    void reserve(std::size_t n) {
        if (n > cap_) Grow(n);
    }
    void push_back(const Value& v) {
        if (size_ == cap_) Grow(static_cast<std::size_t>(cap_) * 2);
        new (data() + size_) Value(v);
        ++size_;
    }
    template <class... A> Value& emplace_back(A&&... a) {
        push_back(Value(std::forward<A>(a)...));
        return back();
    }
    // Appends `n` copies of `v`; capacity grows geometrically, so repeated appends stay linear.
    void append(std::size_t n, const Value& v) {
        if (size_ + n > cap_) Grow(std::max<std::size_t>(size_ + n, static_cast<std::size_t>(cap_) * 2));
        std::uninitialized_fill_n(data() + size_, n, v);
        size_ += static_cast<std::uint32_t>(n);
    }

private:
    void Append(const Value* from, std::size_t n) {
        reserve(size_ + n);
        std::uninitialized_copy_n(from, n, data() + size_);
        size_ += static_cast<std::uint32_t>(n);
    }
    void Grow(std::size_t n) {
        auto* fresh = static_cast<Value*>(::operator new(n * sizeof(Value)));
        std::uninitialized_copy_n(data(), size_, fresh);
        ::operator delete(heap_);
        heap_ = fresh;
        cap_ = static_cast<std::uint32_t>(n);
    }
    void Take(ValueList& o) {
        size_ = o.size_;
        cap_ = o.cap_;
        heap_ = o.heap_;
        if (!heap_) std::uninitialized_copy_n(o.Inline(), size_, Inline());
        o.heap_ = nullptr;
        o.size_ = 0;
        o.cap_ = kInline;
    }
    void Release() {
        ::operator delete(heap_);
        heap_ = nullptr;
        size_ = 0;
        cap_ = kInline;
    }

    // Values are trivially copyable, so the in-place slots start raw and are never destroyed.
    static_assert(std::is_trivially_copyable_v<Value> && std::is_trivially_destructible_v<Value>);
    Value* Inline() { return std::launder(reinterpret_cast<Value*>(inline_)); }
    const Value* Inline() const { return std::launder(reinterpret_cast<const Value*>(inline_)); }

    Value* heap_ = nullptr; // null while the values fit in place
    std::uint32_t size_ = 0;
    std::uint32_t cap_ = kInline;
    alignas(Value) unsigned char inline_[kInline * sizeof(Value)];
};

struct RecordType;

// Class metadata shared by every record of one class in a stream. An empty `library` marks a system class.
struct ClassInfo {
    Name name;
    Name library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes; // same length as memberNames
    // The registration the decoder checked the class against; null when unknown or not set (built trees).
    const RecordType* registered = nullptr;
};

struct ClassRecord {
    std::shared_ptr<const ClassInfo> info;
    ValueList members; // in the order of info->memberNames
};

struct StringRecord {
    std::string value; // UTF-8
};

// How an array was (or is to be) written.
enum class ArrayForm : std::uint8_t { SingleObject, SingleString, SinglePrimitive, Binary };

struct ArrayRecord {
    ArrayForm form = ArrayForm::SingleObject;
    MemberType element; // Object, String, Primitive or a class type
    ValueList items;
};

struct Object {
    using Body = std::variant<ClassRecord, StringRecord, ArrayRecord>;

    std::int32_t id = 0;
    std::uint32_t offset = 0; // where its record starts in the decoded input; 0 for built trees
    Body body;

    Object() = default;
    Object(std::int32_t id_, std::uint32_t offset_, Body body_)
        : id(id_)
        , offset(offset_)
        , body(std::move(body_)) {}
    template <class T>
    Object(std::int32_t id_, std::uint32_t offset_, std::in_place_type_t<T> kind)
        : id(id_)
        , offset(offset_)
        , body(kind) {}
};

// Object id -> position in a tree's object list. Ids a writer hands out from 1 upwards (and, for some
// records of the platform's formatter, from -1 downwards) sit in dense tables; a table only grows to twice
// the number of objects held (plus a floor), so a stream that merely claims a huge id costs a map entry, not
// a huge table.
class IdIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::uint32_t Lookup(std::int32_t id) const {
        const auto& table = id < 0 ? negative_ : positive_;
        const std::size_t slot = Slot(id);
        if (slot < table.size() && table[slot] != 0) return table[slot] - 1;
        if (sparse_.empty()) return kNone;
        auto it = sparse_.find(id);
        return it == sparse_.end() ? kNone : it->second;
    }
    std::size_t count(std::int32_t id) const { return Lookup(id) == kNone ? 0 : 1; }
    // Like the map's at(): throws std::out_of_range for an absent id.
    std::uint32_t at(std::int32_t id) const {
        const std::uint32_t at = Lookup(id);
        if (at == kNone) throw std::out_of_range("no object with id " + std::to_string(id));
        return at;
    }
    // Records `id` at `position`; false (and no change) when the id is already there.
    bool Insert(std::int32_t id, std::uint32_t position) {
        if (Lookup(id) != kNone) return false;
        InsertAbsent(id, position);
        return true;
    }
    // Insert for an id the caller has just found absent.
    void InsertAbsent(std::int32_t id, std::uint32_t position) {
        ++size_;
        const std::size_t limit = 2 * size_ + 1024;
        const std::size_t slot = Slot(id);
        auto& table = id < 0 ? negative_ : positive_;
        if (slot != 0 && slot <= limit) {
            if (slot >= table.size())
                table.resize(std::min(std::max(slot + 1, table.size() * 2), limit + 1), 0);
            table[slot] = position + 1;
        } else {
            sparse_.emplace(id, position);
        }
    }
    std::size_t size() const { return size_; }
    void reserve(std::size_t n) { positive_.reserve(n + 1); }

private:
    // 1 for ids 1 and -1, and so on; 0 (never dense) for id 0.
    static std::size_t Slot(std::int32_t id) {
        return id < 0 ? static_cast<std::size_t>(-static_cast<std::int64_t>(id))
                      : static_cast<std::size_t>(id);
    }

    std::vector<std::uint32_t> positive_; // id -> position + 1, 0 for none
    std::vector<std::uint32_t> negative_; // -id -> position + 1
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
    std::size_t size_ = 0;
};

// A decoded stream: every object by id, plus the root. Cycles are allowed; nothing here follows references.
struct RecordTree {
    std::deque<Object> objects; // grows without moving what it holds
    IdIndex index;              // id -> position in objects
    std::int32_t rootId = 0;

    const Object* Find(std::int32_t id) const {
        const std::uint32_t at = index.Lookup(id);
        return at == IdIndex::kNone ? nullptr : &objects[at];
    }
    // Appends an object and indexes it; the caller keeps ids unique.
    Object& Add(std::int32_t id, Object::Body body) {
        index.Insert(id, static_cast<std::uint32_t>(objects.size()));
        return objects.emplace_back(id, 0, std::move(body));
    }
    // Appends an empty body of kind T in place; the caller keeps ids unique.
    template <class T> T& Emplace(std::int32_t id, std::uint32_t offset) {
        index.Insert(id, static_cast<std::uint32_t>(objects.size()));
        return std::get<T>(objects.emplace_back(id, offset, std::in_place_type<T>).body);
    }
    // The same for an id known to be absent.
    template <class T> T& EmplaceAbsent(std::int32_t id, std::uint32_t offset) {
        index.InsertAbsent(id, static_cast<std::uint32_t>(objects.size()));
        return *std::get_if<T>(&objects.emplace_back(id, offset, std::in_place_type<T>).body);
    }
};

} // namespace Velmora::Serialization
