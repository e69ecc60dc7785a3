#include "engine/serialization/NrbfEncoder.h"

#include "engine/serialization/ByteWriter.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Velmora::Serialization {

namespace {

class Encoder {
public:
    explicit Encoder(const RecordTree& tree)
        : tree_(tree) {}

    Result<std::vector<std::uint8_t>> Run() {
        if (!tree_.Find(tree_.rootId))
            return Error{0, "root id " + std::to_string(tree_.rootId) + " is not in the tree"};
        out_.U8(0);
        out_.I32(StreamId(tree_.rootId));
        out_.I32(-1);
        out_.I32(1);
        out_.I32(0);
        queue_.push_back(tree_.rootId);
        queued_.insert(tree_.rootId);
        while (!queue_.empty()) {
            const std::int32_t id = queue_.front();
            queue_.pop_front();
            if (written_.count(id)) continue;
            if (auto s = WriteObject(*tree_.Find(id), false); !s) return s.error();
        }
        out_.U8(11);
        return std::move(out_.Bytes());
    }

private:
    std::int32_t StreamId(std::int32_t treeId) {
        auto [it, added] = ids_.emplace(treeId, next_);
        if (added) ++next_;
        return it->second;
    }

    void EnsureLibrary(const std::string& name) {
        if (name.empty() || libraries_.count(name)) return;
        const std::int32_t id = next_++;
        libraries_.emplace(name, id);
        out_.U8(12);
        out_.I32(id);
        out_.String(name);
    }

    static std::string Signature(const ClassInfo& info) {
        std::string s = info.name + '\x1f' + info.library;
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            const MemberType& t = info.memberTypes[i];
            s += '\x1f' + info.memberNames[i] + '\x1e' + static_cast<char>(t.type) +
                 static_cast<char>(t.primitive) + t.className + '\x1e' + t.library;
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
            out_.String(t.className);
            break;
        case BinaryType::Class:
            out_.String(t.className);
            out_.I32(libraries_.at(t.library));
            break;
        default:
            break;
        }
    }

    // A member or item value. `inlineClass` lets an unwritten class record be written in place (array items).
    Status WriteValue(const Value& v, const MemberType& declared, bool inlineClass) {
        if (std::holds_alternative<Null>(v)) {
            out_.U8(10);
            return Ok{};
        }
        if (const auto* p = std::get_if<Primitive>(&v)) {
            if (declared.type != BinaryType::Primitive) {
                out_.U8(8);
                out_.U8(static_cast<std::uint8_t>(p->type));
            }
            out_.Raw(p->bits, PrimitiveSize(p->type));
            return Ok{};
        }
        const std::int32_t id = std::get<Ref>(v).id;
        const Object* obj = tree_.Find(id);
        if (!obj) return Error{0, "reference to id " + std::to_string(id) + ", which the tree does not hold"};
        if (!written_.count(id)) {
            const bool isString = std::holds_alternative<StringRecord>(obj->body);
            const bool isClass = std::holds_alternative<ClassRecord>(obj->body);
            if (isString || (inlineClass && isClass)) return WriteObject(*obj, true);
        }
        out_.U8(9);
        out_.I32(StreamId(id));
        if (!written_.count(id) && queued_.insert(id).second) queue_.push_back(id);
        return Ok{};
    }

    Status WriteItems(const ArrayRecord& a) {
        const bool classItems =
            a.element.type == BinaryType::SystemClass || a.element.type == BinaryType::Class;
        for (std::size_t i = 0; i < a.items.size();) {
            if (std::holds_alternative<Null>(a.items[i])) {
                std::size_t run = 1;
                while (i + run < a.items.size() && std::holds_alternative<Null>(a.items[i + run]))
                    ++run;
                if (run == 1) {
                    out_.U8(10);
                } else if (run < 256) {
                    out_.U8(13);
                    out_.U8(static_cast<std::uint8_t>(run));
                } else {
                    out_.U8(14);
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

    Status WriteObject(const Object& obj, bool nested) {
        written_.insert(obj.id);
        const std::int32_t id = StreamId(obj.id);
        if (const auto* s = std::get_if<StringRecord>(&obj.body)) {
            out_.U8(6);
            out_.I32(id);
            out_.String(s->value);
            return Ok{};
        }
        if (const auto* c = std::get_if<ClassRecord>(&obj.body)) {
            const ClassInfo& info = *c->info;
            EnsureLibrary(info.library);
            for (const auto& t : info.memberTypes)
                if (t.type == BinaryType::Class) EnsureLibrary(t.library);
            auto [it, added] = metadata_.emplace(Signature(info), id);
            if (!added) {
                out_.U8(1);
                out_.I32(id);
                out_.I32(it->second);
            } else {
                out_.U8(info.library.empty() ? 4 : 5);
                out_.I32(id);
                out_.String(info.name);
                out_.I32(static_cast<std::int32_t>(info.memberNames.size()));
                for (const auto& n : info.memberNames)
                    out_.String(n);
                for (const auto& t : info.memberTypes)
                    out_.U8(static_cast<std::uint8_t>(t.type));
                for (const auto& t : info.memberTypes)
                    WriteTypeInfo(t);
                if (!info.library.empty()) out_.I32(libraries_.at(info.library));
            }
            for (std::size_t i = 0; i < c->members.size() && i < info.memberTypes.size(); ++i)
                if (auto s = WriteValue(c->members[i], info.memberTypes[i], false); !s) return s;
            (void)nested;
            return Ok{};
        }
        const auto& a = std::get<ArrayRecord>(obj.body);
        const auto length = static_cast<std::int32_t>(a.items.size());
        switch (a.form) {
        case ArrayForm::SingleObject:
            out_.U8(16);
            out_.I32(id);
            out_.I32(length);
            break;
        case ArrayForm::SingleString:
            out_.U8(17);
            out_.I32(id);
            out_.I32(length);
            break;
        case ArrayForm::SinglePrimitive:
            out_.U8(15);
            out_.I32(id);
            out_.I32(length);
            out_.U8(static_cast<std::uint8_t>(a.element.primitive));
            for (const auto& v : a.items) {
                const auto* p = std::get_if<Primitive>(&v);
                out_.Raw(p ? p->bits : 0, PrimitiveSize(a.element.primitive));
            }
            return Ok{};
        case ArrayForm::Binary:
            if (a.element.type == BinaryType::Class) EnsureLibrary(a.element.library);
            out_.U8(7);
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

    const RecordTree& tree_;
    ByteWriter out_;
    std::unordered_map<std::int32_t, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, std::int32_t> metadata_;
    std::unordered_set<std::int32_t> written_;
    std::unordered_set<std::int32_t> queued_;
    std::deque<std::int32_t> queue_;
    std::int32_t next_ = 1;
};

} // namespace

Result<std::vector<std::uint8_t>> EncodeNrbf(const RecordTree& tree) {
    return Encoder(tree).Run();
}

} // namespace Velmora::Serialization
