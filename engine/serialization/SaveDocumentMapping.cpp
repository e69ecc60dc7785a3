#include "engine/serialization/SaveDocumentMapping.h"

#include "engine/serialization/NrbfEncoder.h"

#include <bit>
#include <cmath>
#include <deque>
#include <unordered_set>

namespace Velmora::Serialization {

bool Field::operator==(const Field& o) const {
    if (name != o.name || value.index() != o.value.index()) return false;
    // Floats compare by bits so NaN and -0 survive equality checks.
    if (const auto* f = std::get_if<float>(&value))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(o.value));
    return value == o.value;
}

const FieldValue* Record::Get(const std::string& name) const {
    for (const auto& f : fields)
        if (f.name == name) return &f.value;
    return nullptr;
}

bool OpaqueValue::operator==(const OpaqueValue& o) const {
    return EncodeOpaque(*this) == EncodeOpaque(o);
}

std::string DescribeState(const StateValue& value) {
    switch (value.index()) {
    case 0:
        return "int32";
    case 1:
        return "record " + std::get<Record>(value).typeName;
    case 2:
        return "list of strings";
    default:
        return "other value";
    }
}

namespace {

constexpr int kMaxRecordNesting = 8;

Error At(const Object* obj, std::string message) {
    return Error{obj ? obj->offset : 0, std::move(message)};
}

const ClassRecord* AsClass(const Object* obj, const char* name) {
    if (!obj) return nullptr;
    const auto* c = std::get_if<ClassRecord>(&obj->body);
    return c && c->info->name == name ? c : nullptr;
}

const Value* Member(const ClassRecord& c, const char* name) {
    for (std::size_t i = 0; i < c.info->memberNames.size(); ++i)
        if (c.info->memberNames[i] == name) return &c.members[i];
    return nullptr;
}

class TreeReader {
public:
    TreeReader(const RecordTree& tree, const RecordRegistry& registry)
        : tree_(tree)
        , registry_(registry) {}

    // The pairs of a string-to-object dictionary, in stream order.
    Result<std::vector<std::pair<std::string, const Value*>>> Pairs(const Value& v, const std::string& what) {
        const auto* ref = std::get_if<Ref>(&v);
        const Object* obj = ref ? tree_.Find(ref->id) : nullptr;
        const ClassRecord* dict = AsClass(obj, TypeNames::kStringObjectDictionary);
        if (!dict) return At(obj, what + " is not a dictionary from string to object");
        std::vector<std::pair<std::string, const Value*>> out;
        const Value* kvps = Member(*dict, "KeyValuePairs");
        if (!kvps || std::holds_alternative<Null>(*kvps)) return out;
        const auto* kref = std::get_if<Ref>(kvps);
        const Object* arrObj = kref ? tree_.Find(kref->id) : nullptr;
        const auto* arr = arrObj ? std::get_if<ArrayRecord>(&arrObj->body) : nullptr;
        if (!arr) return At(obj, what + ": KeyValuePairs is not an array");
        std::unordered_set<std::string> seen;
        for (const Value& item : arr->items) {
            const auto* iref = std::get_if<Ref>(&item);
            const Object* pairObj = iref ? tree_.Find(iref->id) : nullptr;
            const ClassRecord* pair = AsClass(pairObj, TypeNames::kStringObjectPair);
            if (!pair) return At(arrObj, what + ": a dictionary entry is not a key/value pair");
            auto key = String(pair->members[0]);
            if (!key) return At(pairObj, what + ": a dictionary key is not a string");
            if (!seen.insert(*key).second) return At(pairObj, what + ": key \"" + *key + "\" appears twice");
            out.emplace_back(std::move(*key), &pair->members[1]);
        }
        return out;
    }

    std::optional<std::string> String(const Value& v) {
        const auto* ref = std::get_if<Ref>(&v);
        const Object* obj = ref ? tree_.Find(ref->id) : nullptr;
        const auto* s = obj ? std::get_if<StringRecord>(&obj->body) : nullptr;
        if (!s) return std::nullopt;
        return s->value;
    }

    Result<StateValue> State(const Value& v, const std::string& where) {
        if (const auto* p = std::get_if<Primitive>(&v); p && p->type == PrimitiveType::Int32)
            return StateValue{p->AsInt32()};
        const auto* ref = std::get_if<Ref>(&v);
        const Object* obj = ref ? tree_.Find(ref->id) : nullptr;
        if (const auto* c = obj ? std::get_if<ClassRecord>(&obj->body) : nullptr) {
            if (c->info->name == TypeNames::kStringList) {
                auto list = List(*obj, *c, where);
                if (!list) return list.error();
                return StateValue{std::move(*list)};
            }
            const RecordType* type = registry_.Find(c->info->name);
            if (type && type->valueRecord) {
                auto rec = ValueRecord(*obj, 0, where);
                if (!rec) return rec.error();
                return StateValue{std::move(*rec)};
            }
        }
        return StateValue{Opaque(v)};
    }

private:
    Result<StringList> List(const Object& obj, const ClassRecord& c, const std::string& where) {
        const auto* iref = std::get_if<Ref>(&c.members[0]);
        const Object* itemsObj = iref ? tree_.Find(iref->id) : nullptr;
        const auto* arr = itemsObj ? std::get_if<ArrayRecord>(&itemsObj->body) : nullptr;
        if (!arr) return At(&obj, where + ": list _items is not an array");
        const auto* size = std::get_if<Primitive>(&c.members[1]);
        const std::int32_t n = size ? size->AsInt32() : -1;
        if (n < 0 || static_cast<std::size_t>(n) > arr->items.size())
            return At(&obj, where + ": list _size " + std::to_string(n) + " does not fit its " +
                                std::to_string(arr->items.size()) + " items");
        StringList list;
        list.items.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            const Value& item = arr->items[static_cast<std::size_t>(i)];
            if (std::holds_alternative<Null>(item)) {
                list.items.emplace_back(std::nullopt);
                continue;
            }
            auto s = String(item);
            if (!s) return At(itemsObj, where + ": list item " + std::to_string(i) + " is not a string");
            list.items.emplace_back(std::move(*s));
        }
        return list;
    }

    Result<Record> ValueRecord(const Object& obj, int depth, const std::string& where) {
        if (depth > kMaxRecordNesting)
            return At(&obj, where + ": records nested too deep (or a reference cycle)");
        const auto& c = std::get<ClassRecord>(obj.body);
        Record rec;
        rec.typeName = c.info->name;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const std::string& name = c.info->memberNames[i];
            const Value& v = c.members[i];
            FieldValue fv = nullptr;
            if (const auto* p = std::get_if<Primitive>(&v)) {
                switch (p->type) {
                case PrimitiveType::Int32:
                    fv = p->AsInt32();
                    break;
                case PrimitiveType::Single:
                    fv = p->AsSingle();
                    break;
                case PrimitiveType::Boolean:
                    fv = p->AsBool();
                    break;
                default:
                    return At(&obj, where + "/" + name + ": " + PrimitiveName(p->type) +
                                        " is not a field kind of the game");
                }
            } else if (const auto* r = std::get_if<Ref>(&v)) {
                const Object* target = tree_.Find(r->id);
                if (const auto* s = target ? std::get_if<StringRecord>(&target->body) : nullptr) {
                    fv = s->value;
                } else {
                    const auto* tc = target ? std::get_if<ClassRecord>(&target->body) : nullptr;
                    const RecordType* tt = tc ? registry_.Find(tc->info->name) : nullptr;
                    if (!tt || !tt->valueRecord) return At(&obj, where + "/" + name + ": not a value record");
                    auto nested = ValueRecord(*target, depth + 1, where + "/" + name);
                    if (!nested) return nested.error();
                    fv = Box<Record>(std::move(*nested));
                }
            }
            rec.fields.push_back({name, std::move(fv)});
        }
        return rec;
    }

    // Copies what `root` reaches into a tree of its own; breadth-first, each object once.
    OpaqueValue Opaque(const Value& root) {
        OpaqueValue out;
        out.root = root;
        std::deque<std::int32_t> pending;
        auto visit = [&](const Value& v) {
            if (const auto* r = std::get_if<Ref>(&v); r && !out.tree.index.count(r->id)) {
                if (const Object* o = tree_.Find(r->id)) {
                    out.tree.Add(o->id, o->body).offset = o->offset;
                    pending.push_back(o->id);
                }
            }
        };
        visit(root);
        while (!pending.empty()) {
            const std::int32_t id = pending.front();
            pending.pop_front();
            const Object* o = tree_.Find(id);
            if (const auto* c = std::get_if<ClassRecord>(&o->body))
                for (const auto& v : c->members)
                    visit(v);
            else if (const auto* a = std::get_if<ArrayRecord>(&o->body))
                for (const auto& v : a->items)
                    visit(v);
        }
        return out;
    }

    const RecordTree& tree_;
    const RecordRegistry& registry_;
};

// Builds a tree from a document, ids from 1.
class TreeBuilder {
public:
    explicit TreeBuilder(const RecordRegistry& registry)
        : registry_(registry) {}

    Result<RecordTree> Build(const SaveDocument& doc) {
        tree_.rootId = NewId();
        std::vector<std::pair<std::int32_t, Value>> entries;
        for (const auto& [entityId, components] : doc) {
            const std::int32_t dictId = NewId();
            std::vector<std::pair<std::int32_t, Value>> states;
            for (const auto& [type, state] : components) {
                auto v = StateToValue(state, "/" + entityId + "/" + type);
                if (!v) return v.error();
                states.emplace_back(StringId(type), *v);
            }
            AddDictionary(dictId, states);
            entries.emplace_back(StringId(entityId), Ref{dictId});
        }
        AddDictionary(tree_.rootId, entries);
        return std::move(tree_);
    }

private:
    std::int32_t NewId() { return next_++; }

    std::int32_t StringId(const std::string& s) {
        auto [it, added] = strings_.emplace(s, 0);
        if (added) {
            it->second = NewId();
            tree_.Add(it->second, StringRecord{s});
        }
        return it->second;
    }

    std::shared_ptr<const ClassInfo> Info(const std::string& key, ClassInfo info) {
        auto [it, added] = infos_.emplace(key, nullptr);
        if (added) it->second = std::make_shared<const ClassInfo>(std::move(info));
        return it->second;
    }

    static MemberType Prim(PrimitiveType t) { return MemberType{BinaryType::Primitive, t, {}, {}}; }
    static MemberType SysClass(const char* name) {
        return MemberType{BinaryType::SystemClass, PrimitiveType::Int32, name, {}};
    }

    void AddDictionary(std::int32_t id, const std::vector<std::pair<std::int32_t, Value>>& entries) {
        if (comparerId_ == 0) {
            comparerId_ = NewId();
            ClassRecord cmp;
            cmp.info = Info("comparer", ClassInfo{TypeNames::kStringComparer, {}, {}, {}});
            tree_.Add(comparerId_, std::move(cmp));
        }
        const bool empty = entries.empty();
        ClassInfo di{
            TypeNames::kStringObjectDictionary,
            {},
            {"Version", "Comparer", "HashSize"},
            {Prim(PrimitiveType::Int32), SysClass(TypeNames::kStringComparer), Prim(PrimitiveType::Int32)}};
        if (!empty) {
            di.memberNames.push_back("KeyValuePairs");
            di.memberTypes.push_back(MemberType{BinaryType::SystemClass,
                                                PrimitiveType::Int32,
                                                std::string(TypeNames::kStringObjectPair) + "[]",
                                                {}});
        }
        ClassRecord dict;
        dict.info = Info(empty ? "dict3" : "dict4", std::move(di));
        const auto count = static_cast<std::int32_t>(entries.size());
        dict.members = {Primitive::Int32(count), Ref{comparerId_}, Primitive::Int32(HashSize(count))};
        if (!empty) {
            const std::int32_t arrId = NewId();
            dict.members.push_back(Ref{arrId});
            ArrayRecord arr;
            arr.form = ArrayForm::Binary;
            arr.element = SysClass(TypeNames::kStringObjectPair);
            auto pairInfo =
                Info("pair", ClassInfo{TypeNames::kStringObjectPair,
                                       {},
                                       {"key", "value"},
                                       {MemberType{BinaryType::String, PrimitiveType::Int32, {}, {}},
                                        MemberType{BinaryType::Object, PrimitiveType::Int32, {}, {}}}});
            for (const auto& [keyId, value] : entries) {
                const std::int32_t pairId = NewId();
                ClassRecord pair;
                pair.info = pairInfo;
                pair.members = {Ref{keyId}, value};
                tree_.Add(pairId, std::move(pair));
                arr.items.push_back(Ref{pairId});
            }
            tree_.Add(arrId, std::move(arr));
        }
        tree_.Add(id, std::move(dict));
    }

    // The bucket count a reader sizes its table with: a prime not below the count.
    static std::int32_t HashSize(std::int32_t count) {
        if (count == 0) return 0;
        for (std::int32_t n = std::max(count, 3);; ++n) {
            bool prime = n % 2 != 0;
            for (std::int32_t d = 3; prime && d * d <= n; d += 2)
                prime = n % d != 0;
            if (prime) return n;
        }
    }

    Result<Value> StateToValue(const StateValue& state, const std::string& path) {
        if (const auto* i = std::get_if<std::int32_t>(&state)) return Value{Primitive::Int32(*i)};
        if (const auto* l = std::get_if<StringList>(&state)) {
            const std::int32_t listId = NewId(), itemsId = NewId();
            ArrayRecord arr;
            arr.form = ArrayForm::SingleString;
            arr.element.type = BinaryType::String;
            for (const auto& item : l->items)
                arr.items.push_back(item ? Value{Ref{StringId(*item)}} : Value{Null{}});
            tree_.Add(itemsId, std::move(arr));
            ClassRecord list;
            list.info =
                Info("list", ClassInfo{TypeNames::kStringList,
                                       {},
                                       {"_items", "_size", "_version"},
                                       {MemberType{BinaryType::StringArray, PrimitiveType::Int32, {}, {}},
                                        Prim(PrimitiveType::Int32), Prim(PrimitiveType::Int32)}});
            const auto n = static_cast<std::int32_t>(l->items.size());
            list.members = {Ref{itemsId}, Primitive::Int32(n), Primitive::Int32(n)};
            tree_.Add(listId, std::move(list));
            return Value{Ref{listId}};
        }
        if (const auto* r = std::get_if<Record>(&state)) return RecordToValue(*r, path, 0);
        return Graft(std::get<OpaqueValue>(state));
    }

    Result<Value> RecordToValue(const Record& rec, const std::string& path, int depth) {
        if (depth > kMaxRecordNesting) return Error{0, "records nested too deep", path};
        const RecordType* type = registry_.Find(rec.typeName);
        if (!type || !type->valueRecord)
            return Error{0, "record type '" + rec.typeName + "' is not registered", path};
        if (rec.fields.size() != type->members.size())
            return Error{0,
                         "record type '" + rec.typeName + "' has " + std::to_string(type->members.size()) +
                             " fields, found " + std::to_string(rec.fields.size()),
                         path};
        ClassInfo info{rec.typeName, registry_.gameLibrary, {}, {}};
        ClassRecord c;
        for (std::size_t i = 0; i < rec.fields.size(); ++i) {
            const MemberSpec& spec = type->members[i];
            const Field& f = rec.fields[i];
            const std::string fpath = path + "/" + spec.name;
            if (f.name != spec.name)
                return Error{0, "expected field '" + spec.name + "', found '" + f.name + "'", fpath};
            info.memberNames.push_back(spec.name);
            if (spec.kind == MemberKind::Primitive) {
                info.memberTypes.push_back(Prim(spec.primitive));
                if (spec.primitive == PrimitiveType::Int32 && std::holds_alternative<std::int32_t>(f.value))
                    c.members.push_back(Primitive::Int32(std::get<std::int32_t>(f.value)));
                else if (spec.primitive == PrimitiveType::Single && std::holds_alternative<float>(f.value))
                    c.members.push_back(Primitive::Single(std::get<float>(f.value)));
                else if (spec.primitive == PrimitiveType::Boolean && std::holds_alternative<bool>(f.value))
                    c.members.push_back(Primitive::Bool(std::get<bool>(f.value)));
                else
                    return Error{0, std::string("expected ") + PrimitiveName(spec.primitive), fpath};
                continue;
            }
            if (spec.kind == MemberKind::String) {
                info.memberTypes.push_back(MemberType{BinaryType::String, PrimitiveType::Int32, {}, {}});
                if (const auto* s = std::get_if<std::string>(&f.value))
                    c.members.push_back(Ref{StringId(*s)});
                else if (std::holds_alternative<std::nullptr_t>(f.value))
                    c.members.push_back(Null{});
                else
                    return Error{0, "expected a string or null", fpath};
                continue;
            }
            if (spec.recordType.empty())
                info.memberTypes.push_back(MemberType{BinaryType::Object, PrimitiveType::Int32, {}, {}});
            else
                info.memberTypes.push_back(MemberType{BinaryType::Class, PrimitiveType::Int32,
                                                      spec.recordType, registry_.gameLibrary});
            if (std::holds_alternative<std::nullptr_t>(f.value)) {
                c.members.push_back(Null{});
                continue;
            }
            const auto* nested = std::get_if<Box<Record>>(&f.value);
            if (!nested) return Error{0, "expected a record or null", fpath};
            if (!spec.recordType.empty() && (*nested)->typeName != spec.recordType)
                return Error{0, "expected a " + spec.recordType + ", found " + (*nested)->typeName, fpath};
            auto v = RecordToValue(**nested, fpath, depth + 1);
            if (!v) return v.error();
            c.members.push_back(*v);
        }
        c.info = Info("rec:" + rec.typeName, std::move(info));
        const std::int32_t id = NewId();
        tree_.Add(id, std::move(c));
        return Value{Ref{id}};
    }

    // Copies an opaque subtree in under fresh ids.
    Result<Value> Graft(const OpaqueValue& o) {
        std::unordered_map<std::int32_t, std::int32_t> ids;
        for (const auto& obj : o.tree.objects)
            ids.emplace(obj.id, NewId());
        auto remap = [&](const Value& v) -> Value {
            if (const auto* r = std::get_if<Ref>(&v)) {
                auto it = ids.find(r->id);
                return it == ids.end() ? Value{Null{}} : Value{Ref{it->second}};
            }
            return v;
        };
        for (const auto& obj : o.tree.objects) {
            auto body = obj.body;
            if (auto* c = std::get_if<ClassRecord>(&body))
                for (auto& v : c->members)
                    v = remap(v);
            else if (auto* a = std::get_if<ArrayRecord>(&body))
                for (auto& v : a->items)
                    v = remap(v);
            tree_.Add(ids.at(obj.id), std::move(body));
        }
        return remap(o.root);
    }

    const RecordRegistry& registry_;
    RecordTree tree_;
    std::map<std::string, std::int32_t> strings_;
    std::map<std::string, std::shared_ptr<const ClassInfo>> infos_;
    std::int32_t comparerId_ = 0;
    std::int32_t next_ = 1;
};

} // namespace

Result<SaveDocument> DocumentFromTree(const RecordTree& tree, const RecordRegistry& registry) {
    TreeReader reader(tree, registry);
    SaveDocument doc;
    auto entities = reader.Pairs(Value{Ref{tree.rootId}}, "the root");
    if (!entities) return entities.error();
    for (const auto& [entityId, value] : *entities) {
        auto components = reader.Pairs(*value, "entity \"" + entityId + "\"");
        if (!components) return components.error();
        EntityState& state = doc[entityId];
        for (const auto& [type, v] : *components) {
            auto s = reader.State(*v, "/" + entityId + "/" + type);
            if (!s) return s.error();
            state.emplace(type, std::move(*s));
        }
    }
    return doc;
}

Result<RecordTree> TreeFromDocument(const SaveDocument& doc, const RecordRegistry& registry) {
    return TreeBuilder(registry).Build(doc);
}

Result<SaveDocument> ReadSave(std::span<const std::uint8_t> bytes, const RecordRegistry& registry,
                              const DecodeLimits& limits) {
    if (bytes.empty()) return SaveDocument{};
    auto tree = DecodeNrbf(bytes, registry, limits);
    if (!tree) return tree.error();
    return DocumentFromTree(*tree, registry);
}

Result<std::vector<std::uint8_t>> WriteSave(const SaveDocument& doc, const RecordRegistry& registry) {
    auto tree = TreeFromDocument(doc, registry);
    if (!tree) return tree.error();
    return EncodeNrbf(*tree);
}

std::vector<std::uint8_t> EncodeOpaque(const OpaqueValue& value) {
    RecordTree tree = value.tree;
    std::int32_t rootId = 1;
    for (const auto& o : tree.objects)
        rootId = std::max(rootId, o.id + 1);
    ArrayRecord holder;
    holder.form = ArrayForm::SingleObject;
    holder.items.push_back(value.root);
    tree.Add(rootId, std::move(holder));
    tree.rootId = rootId;
    auto bytes = EncodeNrbf(tree);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

Result<OpaqueValue> DecodeOpaque(std::span<const std::uint8_t> bytes, const RecordRegistry& registry) {
    auto tree = DecodeNrbf(bytes, registry);
    if (!tree) return tree.error();
    const Object* root = tree->Find(tree->rootId);
    const auto* holder = std::get_if<ArrayRecord>(&root->body);
    if (!holder || holder->items.size() != 1)
        return Error{root->offset, "expected an object array of one item"};
    OpaqueValue out;
    out.root = holder->items[0];
    out.tree = std::move(*tree);
    // The holder stays in the tree; it is unreachable from the value and only costs a few bytes.
    return out;
}

} // namespace Velmora::Serialization
