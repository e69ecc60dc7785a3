/*
 * Keeps the set of accepted record types and answers lookups by type name, first as written and
 * then by canonical form. Register fills names_ and types_, then rebuilds canonical_, whose
 * entries point into those two maps. A separate cache holds class metadata from earlier streams;
 * its readers take no lock, but Register replaces the whole cache and so must not overlap with
 * other calls. Game builds the one registry that lives until the process ends, which lets its
 * names and metadata be lent out without reference counts.
 */
#include "engine/serialization/RecordRegistry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace Velmora::Serialization {

namespace TypeNames {
// Adjacent literals are joined at compile time, so the macro puts the same assembly details behind
// each system type argument.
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

// Readers scan without a lock: entries are written before the count that publishes them and never change.
class RecordRegistry::ClassCache {
public:
    // Relaxed order is enough, as no other thread may still use the cache when it is destroyed.
    ~ClassCache() {
        for (std::size_t i = 0; i < count_.load(std::memory_order_relaxed); ++i)
            delete entries_[i];
    }

    // Treats a cached entry as a prefix: an entry of 120 bytes matches when the first 120 bytes of
    // `from` are the same, whatever follows. The size test has to come before memcmp, which would
    // otherwise read past the end of `from`.
    const CachedClass* Find(RecordKind kind, std::string_view name,
                            std::span<const std::uint8_t> from) const {
        const std::uint64_t tag = Tag(name);
        // Pairs with the release store in Add: whoever sees a count of n also sees the first n
        // tags and entries complete.
        const std::size_t n = count_.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < n; ++i) {
            const CachedClass* e = entries_[i];
            if (tags_[i] != tag || e->kind != kind || e->bytes.size() > from.size()) continue;
            if (std::memcmp(e->bytes.data(), from.data(), e->bytes.size()) == 0) return e;
        }
        return nullptr;
    }

    void Add(CachedClass entry, std::string_view name) {
        // Serialises writers only, which is why the count can be read relaxed on the next line.
        std::lock_guard lock(mutex_);
        const std::size_t n = count_.load(std::memory_order_relaxed);
        if (n == kMaxCachedClasses) return;
        // Two threads may both miss in Find and then bring the same class, so the second one is
        // dropped here.
        for (std::size_t i = 0; i < n; ++i)
            if (entries_[i]->kind == entry.kind && entries_[i]->bytes == entry.bytes) return;
        // Tag and entry go into a slot readers do not look at yet. The count must be raised last,
        // or a reader could follow a null entry.
        tags_[n] = Tag(name);
        entries_[n] = new CachedClass(std::move(entry));
        count_.store(n + 1, std::memory_order_release);
    }

private:
    // The name's length and last bytes: type names share long prefixes ("System.Collections.Generic.").
    static std::uint64_t Tag(std::string_view name) {
        // For "abc" this gives 0x03636261: length 3, then c, b, a. With seven characters the
        // length keeps only its low eight bits. Different names may share a tag; that costs a byte
        // comparison and does not give a false match.
        std::uint64_t t = name.size();
        const std::size_t k = std::min<std::size_t>(name.size(), 7);
        for (std::size_t i = 0; i < k; ++i)
            t = (t << 8) | static_cast<unsigned char>(name[name.size() - 1 - i]);
        return t;
    }

    std::mutex mutex_;
    std::atomic<std::size_t> count_{0};
    std::array<std::uint64_t, kMaxCachedClasses> tags_{};
    std::array<const CachedClass*, kMaxCachedClasses> entries_{};
};

namespace {

// Appends the canonical form of the type name at `i` to `out`, moving `i` past it.
bool AppendCanonical(std::string_view s, std::size_t& i, std::string& out, int depth) {
    // Bounds the recursion for nested arguments: the outer name is depth 0, and a name at depth 17
    // fails.
    if (depth > 16) return false;
    const std::size_t from = i;
    while (i < s.size() && s[i] != '[' && s[i] != ']' && s[i] != ',')
        out.push_back(s[i++]);
    // An empty name is malformed. This also turns down "Int32[,]", where the bracket is read as an
    // argument list with nothing before the comma.
    if (i == from) return false;
    while (i < s.size() && s[i] == '[') {
        // An array suffix is copied as it stands, and the loop goes on, so "[][]" or a suffix
        // after an argument list works too.
        if (i + 1 < s.size() && s[i + 1] == ']') {
            out += "[]";
            i += 2;
            continue;
        }
        ++i;
        out.push_back('[');
        // "Pair`2[[A, lib],[B, lib]]" becomes "Pair`2[A,B]": each argument loses its own brackets
        // and all text after its name, and the separator is written without spaces.
        for (bool first = true;; first = false) {
            if (!first) out.push_back(',');
            if (i < s.size() && s[i] == '[') {
                // An assembly-qualified argument: its name, then details up to the closing bracket.
                ++i;
                if (!AppendCanonical(s, i, out, depth + 1)) return false;
                // Skips the assembly details. Another opening bracket among them ends the scan and
                // fails the test below.
                while (i < s.size() && s[i] != ']' && s[i] != '[')
                    ++i;
                if (i >= s.size() || s[i] != ']') return false;
                ++i;
            } else if (!AppendCanonical(s, i, out, depth + 1)) {
                return false;
            }
            while (i < s.size() && s[i] == ' ')
                ++i;
            if (i < s.size() && s[i] == ',') {
                ++i;
                while (i < s.size() && s[i] == ' ')
                    ++i;
                continue;
            }
            if (i < s.size() && s[i] == ']') {
                ++i;
                break;
            }
            return false;
        }
        out.push_back(']');
    }
    return true;
}

} // namespace

std::string CanonicalTypeName(std::string_view name) {
    std::string out;
    std::size_t i = 0;
    // Text left over after a complete name, as in "A, lib" or "A]", makes the whole name
    // malformed.
    if (!AppendCanonical(name, i, out, 0) || i != name.size()) return {};
    return out;
}

RecordRegistry::RecordRegistry()
    : cache_(std::make_unique<ClassCache>()) {}
// A copy may be changed: it starts with its own empty cache and counts its names.
RecordRegistry::RecordRegistry(const RecordRegistry& o)
    : gameLibrary(o.gameLibrary)
    , types_(o.types_)
    , cache_(std::make_unique<ClassCache>()) {
    // The source may be permanent and hold borrowed names, so each one is made anew from its key.
    // permanent_ stays false in the copy.
    for (const auto& [name, _] : o.names_)
        names_.emplace(name, Name(name));
    // The source's index points into the source's maps, so it is rebuilt, and only once both maps
    // here are filled.
    IndexCanonical();
}
RecordRegistry& RecordRegistry::operator=(const RecordRegistry& o) {
    // The copy is complete before anything is moved in, so an exception while copying leaves this
    // registry as it was.
    if (this != &o) *this = RecordRegistry(o);
    return *this;
}
// Moving a node-based map keeps its nodes, so the canonical index stays valid.
RecordRegistry::RecordRegistry(RecordRegistry&&) noexcept = default;
RecordRegistry& RecordRegistry::operator=(RecordRegistry&&) noexcept = default;
// Defined here because unique_ptr needs the complete ClassCache to delete it, and the header only
// declares that class.
RecordRegistry::~RecordRegistry() = default;

Name RecordRegistry::gameLibraryName() const {
    // A borrowed name refers to the member itself, so gameLibrary must not change once the
    // registry is permanent.
    return permanent_ ? Name::Borrowed(gameLibrary) : Name(gameLibrary);
}

const CachedClass* RecordRegistry::FindClass(RecordKind kind, std::string_view name,
                                             std::span<const std::uint8_t> from) const {
    return cache_->Find(kind, name, from);
}

void RecordRegistry::RememberClass(CachedClass entry) const {
    // Together with the limit of 64 entries this caps the stored metadata bytes at 256 KiB.
    if (entry.bytes.size() > kMaxCachedClassBytes) return;
    // The view stays valid after `entry` is moved: the ClassInfo it points into is held by
    // shared_ptr and keeps its address.
    const std::string_view name = entry.info->name.view();
    cache_->Add(std::move(entry), name);
}

std::shared_ptr<const ClassInfo> RecordRegistry::Share(const CachedClass& entry) const {
    // A permanent registry keeps its entries for the whole run: trees need not count references to them.
    if (permanent_)
        return std::shared_ptr<const ClassInfo>(std::shared_ptr<const ClassInfo>(), entry.info.get());
    // Shared ownership lets a tree keep the metadata after Register has thrown the cache away.
    return entry.info;
}

// Each name now borrows the text of its own map key. The values are replaced in place, so the
// pointers in canonical_ still hold.
void RecordRegistry::MakePermanent() {
    for (auto& [name, shared] : names_)
        shared = Name::Borrowed(name);
    permanent_ = true;
}

void RecordRegistry::IndexCanonical() {
    canonical_.clear();
    for (const auto& [name, shared] : names_) {
        std::string key = CanonicalTypeName(name);
        // A malformed name can be found only by its exact spelling. Leaving out the empty key also
        // means that a malformed query finds nothing.
        if (key.empty()) continue;
        auto type = types_.find(std::string_view(name));
        canonical_[std::move(key)] = Canonical{&shared, type == types_.end() ? nullptr : &type->second};
    }
}

void RecordRegistry::Register(RecordType type) {
    // Dropping the cache invalidates every CachedClass pointer that FindClass has returned.
    cache_ = std::make_unique<ClassCache>(); // what was checked before may read differently now
    names_.insert_or_assign(type.name, Name(type.name));
    names_.insert_or_assign(type.name + "[]", Name(type.name + "[]"));
    // The key is a copy, so the stored type keeps its own name when it is moved in.
    std::string key = type.name;
    types_.insert_or_assign(std::move(key), std::move(type));
    IndexCanonical();
}

const Name* RecordRegistry::TypeName(std::string_view name) const {
    // The exact spelling is tried first because it needs no allocation; building the canonical
    // form does.
    if (auto it = names_.find(name); it != names_.end()) return &it->second;
    if (canonical_.empty()) return nullptr;
    auto it = canonical_.find(CanonicalTypeName(name));
    return it == canonical_.end() ? nullptr : it->second.name;
}

// Array forms have a name but no type: for "PlayerMovement+MovementSaveData[]" TypeName returns
// the spelling while Find returns null.
const RecordType* RecordRegistry::Find(std::string_view name) const {
    if (auto it = types_.find(name); it != types_.end()) return &it->second;
    if (canonical_.empty()) return nullptr;
    auto it = canonical_.find(CanonicalTypeName(name));
    return it == canonical_.end() ? nullptr : it->second.type;
}

bool RecordRegistry::KnowsTypeName(std::string_view name) const {
    return TypeName(name) != nullptr;
}

namespace {

MemberInfo Prim(const char* name, PrimitiveType type) {
    return {name, MemberKind::Primitive, type};
}
MemberInfo Refm(const char* name, const char* recordType = "") {
    // Int32 only fills the field, which has no meaning for a reference.
    return {name, MemberKind::Reference, PrimitiveType::Int32, recordType};
}

RecordType ValueRecord(const char* name, std::vector<MemberInfo> members) {
    RecordType t;
    t.name = name;
    // Taken before `members` is moved away, when the count is still right. It makes each member of
    // a value record mandatory.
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
    // Leaves the fourth member, KeyValuePairs, optional.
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
    // The vector type is given by name only and is not looked up during registration, so the order
    // of these calls does not matter.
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
    // Never destroyed, so trees may borrow its names and metadata at any time, even during exit.
    static const RecordRegistry* registry = [] {
        // Made permanent only after it has reached its final place on the heap, because the
        // borrowed names point into it. The static initialiser runs once, even if several threads
        // call at the same time.
        auto* r = new RecordRegistry(MakeGame());
        r->MakePermanent();
        return r;
    }();
    return *registry;
}

} // namespace Velmora::Serialization
