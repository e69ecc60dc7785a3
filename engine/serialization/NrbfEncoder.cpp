/*
 * Turns a record tree into bytes by draining a queue of tree positions. WriteObject emits one
 * record and hands its members or items to WriteValue, which either writes a value in place or
 * emits a reference and queues the target for the loop in Run. Objects and libraries draw ids from
 * one counter, and the flags in state_ keep an object from being written twice. Libraries have to
 * go out before the record that names them, so WriteObject settles them ahead of the kind byte. A
 * reference the tree cannot resolve ends the run with an error.
 */
#include "engine/serialization/NrbfEncoder.h"

#include "engine/serialization/ByteWriter.h"

#include <string>
#include <unordered_map>

namespace Velmora::Serialization {

namespace {

// Serves a single Run: flags, ids and output fill up as it goes and are not reset. WriteObject and
// WriteValue call each other, but only to a small depth, since members pass `inlineClass` as
// false: an array may hold a class in place, that class a string, and a string holds nothing
// further.
class Encoder {
public:
    explicit Encoder(const RecordTree& tree)
        : tree_(tree)
        , streamIds_(tree.objects.size(), 0)
        , state_(tree.objects.size(), 0) {}

    Result<std::vector<std::uint8_t>> Run() {
        const std::uint32_t root = tree_.index.Lookup(tree_.rootId);
        if (root == IdIndex::kNone)
            return Error{0, "root id " + std::to_string(tree_.rootId) + " is not in the tree"};
        out_.Reserve(64 * tree_.objects.size() + 64);
        // Queue admits a position once, so this capacity lasts for the whole run.
        queue_.reserve(tree_.objects.size());
        Put(RecordKind::Header);
        // The root is the first object to be named, so it gets id 1.
        out_.I32(StreamId(root));
        out_.I32(-1);
        out_.I32(1);
        out_.I32(0);
        Queue(root);
        // By index, because WriteObject appends to queue_ while the loop runs and the new entries
        // must be visited too.
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const std::uint32_t at = queue_[head];
            // A string first met in a class-typed member is queued; a later string slot may then
            // write it in place before its turn comes.
            if (state_[at] & kWritten) continue;
            if (auto s = WriteObject(at); !s) return s.error();
        }
        Put(RecordKind::MessageEnd);
        return std::move(out_.Bytes());
    }

private:
    void Put(RecordKind kind) { out_.U8(static_cast<std::uint8_t>(kind)); }

    static constexpr std::uint8_t kWritten = 1;
    static constexpr std::uint8_t kQueued = 2;

    // Stream ids in the order objects are first named; libraries take ids from the same counter.
    std::int32_t StreamId(std::uint32_t at) {
        // Zero can mean "no id yet" because next_ starts at 1. With a root whose class has a
        // library, the root takes 1, that library 2 and the next new name 3.
        if (streamIds_[at] == 0) streamIds_[at] = next_++;
        return streamIds_[at];
    }

    void Queue(std::uint32_t at) {
        if (state_[at] & (kWritten | kQueued)) return;
        state_[at] |= kQueued;
        queue_.push_back(at);
    }

    void EnsureLibrary(const std::string& name) {
        // An empty name means a class without a library, for which no record is written.
        if (name.empty() || libraries_.count(name)) return;
        const std::int32_t id = next_++;
        libraries_.emplace(name, id);
        Put(RecordKind::BinaryLibrary);
        out_.I32(id);
        out_.String(name);
    }

    // Builds a key that is equal for separate ClassInfo objects with the same layout, member order
    // included. The control characters keep neighbouring fields apart, so members "ab", "c" do not
    // read like "a", "bc". memberTypes must be at least as long as memberNames.
    static std::string Signature(const ClassInfo& info) {
        std::string s = info.name + '\x1f' + info.library;
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            const MemberType& t = info.memberTypes[i];
            s += '\x1f' + info.memberNames[i] + '\x1e' + static_cast<char>(t.type) +
                 static_cast<char>(t.primitive) + t.className.str() + '\x1e' + t.library.str();
        }
        return s;
    }

    void WriteTypeInfo(const MemberType& t) {
        switch (t.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            out_.U8(static_cast<std::uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            out_.String(t.className.view());
            break;
        case BinaryType::Class:
            out_.String(t.className.view());
            // `at` throws for a name that EnsureLibrary has not recorded, so that call has to come
            // first.
            out_.I32(libraries_.at(t.library));
            break;
        default:
            break;
        }
    }

    // A member or item value. `inlineClass` lets an unwritten class record be written in place (array items).
    Status WriteValue(const Value& v, const MemberType& declared, bool inlineClass) {
        if (std::holds_alternative<Null>(v)) {
            Put(RecordKind::ObjectNull);
            return Ok{};
        }
        if (const auto* p = std::get_if<Primitive>(&v)) {
            // A slot declared primitive already gives the reader the type, so the bits go out
            // bare. Elsewhere the value carries its own type: an Int32 in an Object slot takes six
            // bytes (kind, type, four of value) instead of four.
            if (declared.type != BinaryType::Primitive) {
                Put(RecordKind::MemberPrimitiveTyped);
                out_.U8(static_cast<std::uint8_t>(p->type));
            }
            out_.Raw(p->bits, PrimitiveSize(p->type));
            return Ok{};
        }
        const std::int32_t id = std::get<Ref>(v).id;
        const std::uint32_t at = tree_.index.Lookup(id);
        if (at == IdIndex::kNone)
            return Error{0, "reference to id " + std::to_string(id) + ", which the tree does not hold"};
        // WriteObject sets this flag before it writes the body, so an object that points back at
        // itself gets a reference here and not another copy.
        if (!(state_[at] & kWritten)) {
            const auto& body = tree_.objects[at].body;
            const bool isString = std::holds_alternative<StringRecord>(body);
            const bool isClass = std::holds_alternative<ClassRecord>(body);
            // A string goes in place only where a reader takes one in place; elsewhere (a member declared as
            // a class that a reference points at a string from) it is referenced and written at top level.
            const bool stringSlot =
                declared.type == BinaryType::String || declared.type == BinaryType::Object;
            if ((isString && stringSlot) || (inlineClass && isClass)) return WriteObject(at);
        }
        // The target may be written already or still to come. StreamId yields the same number
        // either way, and Queue ignores a target that is written or waiting.
        Put(RecordKind::MemberReference);
        out_.I32(StreamId(at));
        Queue(at);
        return Ok{};
    }

    Status WriteItems(const ArrayRecord& a) {
        const bool classItems =
            a.element.type == BinaryType::SystemClass || a.element.type == BinaryType::Class;
        // The loop has no step of its own: a run of nulls advances `i` by its length, any other
        // item by one.
        for (std::size_t i = 0; i < a.items.size();) {
            if (std::holds_alternative<Null>(a.items[i])) {
                std::size_t run = 1;
                while (i + run < a.items.size() && std::holds_alternative<Null>(a.items[i + run]))
                    ++run;
                // The shortest form that can hold the count wins: one null costs one byte, 2 to
                // 255 cost two, and longer runs five. A run of 300 becomes one kind byte and a
                // 32-bit 300.
                if (run == 1) {
                    Put(RecordKind::ObjectNull);
                } else if (run < 256) {
                    Put(RecordKind::ObjectNullMultiple256);
                    out_.U8(static_cast<std::uint8_t>(run));
                } else {
                    Put(RecordKind::ObjectNullMultiple);
                    out_.I32(static_cast<std::int32_t>(run));
                }
                i += run;
                continue;
            }
            if (auto s = WriteValue(a.items[i], a.element, classItems); !s) return s;
            ++i;
        }
        return Ok{};
    }

    // The metadata id of a class already written with the same layout, or 0 (and `id` is remembered for it).
    std::int32_t KnownMetadata(const ClassInfo& info, std::int32_t id) {
        // Trees share one ClassInfo per layout, so the pointer nearly always answers.
        if (auto it = byInfo_.find(&info); it != byInfo_.end()) return it->second;
        // emplace leaves an existing entry alone, so `it->second` is the id of the first object
        // with this layout. If objects 1 and 5 share a layout through different ClassInfo
        // pointers, the first call returns 0 and the second returns 1; byInfo_ then answers for
        // both pointers.
        auto [it, added] = bySignature_.emplace(Signature(info), id);
        byInfo_.emplace(&info, it->second);
        return added ? 0 : it->second;
    }

    Status WriteObject(std::uint32_t at) {
        // Set before anything is written, so that references back to this object from its own
        // contents do not start it again.
        state_[at] |= kWritten;
        const Object& obj = tree_.objects[at];
        const std::int32_t id = StreamId(at);
        if (const auto* s = std::get_if<StringRecord>(&obj.body)) {
            Put(RecordKind::BinaryObjectString);
            out_.I32(id);
            out_.String(s->value);
            return Ok{};
        }
        if (const auto* c = std::get_if<ClassRecord>(&obj.body)) {
            const ClassInfo& info = *c->info;
            // A library record cannot sit inside a class record, so the libraries of the class and
            // its members go out first. A pointer already in byInfo_ has been through this step.
            if (!byInfo_.count(&info)) {
                EnsureLibrary(info.library);
                for (const auto& t : info.memberTypes)
                    if (t.type == BinaryType::Class) EnsureLibrary(t.library);
            }
            // Zero means this is the first object of its layout, which then carries the full
            // metadata under its own id; later ones only name that id.
            if (const std::int32_t meta = KnownMetadata(info, id); meta != 0) {
                Put(RecordKind::ClassWithId);
                out_.I32(id);
                out_.I32(meta);
            } else {
                Put(info.library.empty() ? RecordKind::SystemClassWithMembersAndTypes
                                         : RecordKind::ClassWithMembersAndTypes);
                out_.I32(id);
                out_.String(info.name.view());
                out_.I32(static_cast<std::int32_t>(info.memberNames.size()));
                for (const auto& n : info.memberNames)
                    out_.String(n);
                // Two passes: the type bytes of the members stand together, and the extra details
                // follow in the same order.
                for (const auto& t : info.memberTypes)
                    out_.U8(static_cast<std::uint8_t>(t.type));
                for (const auto& t : info.memberTypes)
                    WriteTypeInfo(t);
                if (!info.library.empty()) out_.I32(libraries_.at(info.library));
            }
            // Stops at the shorter of the two lists, so a value without a declared type is not
            // written.
            for (std::size_t i = 0; i < c->members.size() && i < info.memberTypes.size(); ++i)
                if (auto s = WriteValue(c->members[i], info.memberTypes[i], false); !s) return s;
            return Ok{};
        }
        const auto& a = std::get<ArrayRecord>(obj.body);
        const auto length = static_cast<std::int32_t>(a.items.size());
        switch (a.form) {
        case ArrayForm::SingleObject:
            Put(RecordKind::ArraySingleObject);
            out_.I32(id);
            out_.I32(length);
            break;
        case ArrayForm::SingleString:
            Put(RecordKind::ArraySingleString);
            out_.I32(id);
            out_.I32(length);
            break;
        case ArrayForm::SinglePrimitive:
            Put(RecordKind::ArraySinglePrimitive);
            out_.I32(id);
            out_.I32(length);
            out_.U8(static_cast<std::uint8_t>(a.element.primitive));
            // Items have no kind bytes here, so a null cannot be expressed. An item that is not a
            // primitive is written as zero bits, which keeps the item count equal to `length`.
            for (const auto& v : a.items) {
                const auto* p = std::get_if<Primitive>(&v);
                out_.Raw(p ? p->bits : 0, PrimitiveSize(a.element.primitive));
            }
            return Ok{};
        case ArrayForm::Binary:
            // Has to precede the kind byte: WriteTypeInfo below looks up the id this call assigns.
            if (a.element.type == BinaryType::Class) EnsureLibrary(a.element.library);
            Put(RecordKind::BinaryArray);
            out_.I32(id);
            out_.U8(0);
            out_.I32(1);
            out_.I32(length);
            out_.U8(static_cast<std::uint8_t>(a.element.type));
            WriteTypeInfo(a.element);
            break;
        }
        return WriteItems(a);
    }

    // Held by reference and indexed by position throughout, so the tree must outlive the encoder
    // and stay unchanged during Run.
    const RecordTree& tree_;
    ByteWriter out_;
    std::vector<std::int32_t> streamIds_; // by position in the tree; 0 until named
    std::vector<std::uint8_t> state_;     // kWritten, kQueued by position
    std::vector<std::uint32_t> queue_;    // positions, breadth-first
    std::unordered_map<std::string, std::int32_t> libraries_;
    // Keyed by address, which works because the tree keeps its ClassInfo objects alive for the
    // run.
    std::unordered_map<const ClassInfo*, std::int32_t> byInfo_;
    std::unordered_map<std::string, std::int32_t> bySignature_;
    std::int32_t next_ = 1;
};

} // namespace

Result<std::vector<std::uint8_t>> EncodeNrbf(const RecordTree& tree) {
    return Encoder(tree).Run();
}

} // namespace Velmora::Serialization
