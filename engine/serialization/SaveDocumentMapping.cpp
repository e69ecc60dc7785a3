/*
 * Converts between save bytes, the record tree they decode to, and a SaveDocument of entities and
 * their component states. Reading walks from the root dictionary through the entity dictionaries
 * to the states; a state that fits no known kind is copied into a small tree of its own, and
 * writing grafts that tree back under new ids. RecordProblem is applied in both directions, so
 * reader and writer accept the same records. The reader's caches and copy budget, like the
 * builder's ids and string table, last for one document.
 */
#include "engine/serialization/SaveDocumentMapping.h"

#include "engine/serialization/NrbfEncoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace Velmora::Serialization {

// Nested records come back here through Box and Record equality, so floats inside them are
// compared by bits too.
bool Field::operator==(const Field& o) const {
    if (name != o.name || value.index() != o.value.index()) return false;
    // Floats compare by bits so NaN and -0 survive equality checks.
    if (const auto* f = std::get_if<float>(&value))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(o.value));
    return value == o.value;
}

// Linear search that returns the first match. A null result means the field is absent; a null
// member gives a pointer to a value holding nullptr. The pointer is into `fields` and is lost when
// that vector changes.
const FieldValue* Record::Get(const std::string& name) const {
    for (const auto& f : fields)
        if (f.name == name) return &f.value;
    return nullptr;
}

// Compares the encoded bytes, so each comparison copies and encodes both trees.
bool OpaqueValue::operator==(const OpaqueValue& o) const {
    return EncodeOpaque(*this) == EncodeOpaque(o);
}

std::string DescribeState(const StateValue& value) {
    // The case numbers follow the order of alternatives in StateValue; reordering that variant
    // means changing them here.
    switch (value.index()) {
    case 0:
        return "int32";
    case 1:
        return "record " + std::get<Record>(value).typeName;
    case 2:
        return "list of strings";
    default: {
        const auto& o = std::get<OpaqueValue>(value);
        const auto* ref = std::get_if<Ref>(&o.root);
        // A root that is a primitive or null has no object, and a string or array has no class, so
        // `c` stays null for them and the text names no record type.
        const Object* obj = ref ? o.tree.Find(ref->id) : nullptr;
        const auto* c = obj ? std::get_if<ClassRecord>(&obj->body) : nullptr;
        // A problem text means the class was recognised but its content did not read; without one,
        // the class itself was not taken for a kind of the game.
        if (c && !o.problem.empty())
            return "record " + c->info->name + " that cannot be read (" + o.problem + ")";
        if (c) return "record " + c->info->name + " (not known to this version)";
        if (!o.problem.empty()) return "a value that cannot be read (" + o.problem + ")";
        return "other value";
    }
    }
}

namespace {

// The outermost record has depth 0 and the tests use `>`, so depths 0 to 8 pass: a record with
// eight levels nested below it.
constexpr int kMaxRecordNesting = 8;

// Offset 0 stands in when there is no object to point at.
Error At(const Object* obj, std::string message) {
    return Error{obj ? obj->offset : 0, std::move(message)};
}

// A place in the document, "/entity/component/field", spelled out only for a message.
struct Path {
    // Points at the caller's Path, usually on the stack, so a Path must not outlive the call chain
    // that built it. ToString makes the lasting copy.
    const Path* parent = nullptr;
    std::string_view part;

    std::string ToString() const {
        // The topmost Path has no parent and adds nothing, so top, "hero", "Health" gives
        // "/hero/Health".
        if (!parent) return {};
        return parent->ToString() + "/" + std::string(part);
    }
};

// A system class recognised by name; the metadata last found to match is recognised by address.
class KnownClass {
public:
    explicit KnownClass(std::string_view name)
        : name_(name) {}
    bool Is(const ClassInfo& info) {
        // Comparing addresses is valid while the ClassInfo stays alive, which the tree being read
        // ensures through its shared pointers.
        if (&info == last_) return true;
        // A mismatch is not remembered, so a class that fails is compared by name again the next
        // time.
        if (info.name != name_) return false;
        last_ = &info;
        return true;
    }

private:
    std::string_view name_;
    const ClassInfo* last_ = nullptr;
};

// Why `rec` cannot be written as its registered type; nothing when it can. The reader holds what it reads
// to the same rule, so whatever it takes for a record the writer writes back.
std::optional<Error> RecordProblem(const Record& rec, const RecordRegistry& registry, const Path& path,
                                   int depth) {
    // Checked before anything else, so the recursion below is bounded however deep the record is.
    if (depth > kMaxRecordNesting) return Error{0, "records nested too deep", path.ToString()};
    const RecordType* type = registry.Find(rec.typeName);
    // Being registered is not enough: the type must also be marked as a value record.
    if (!type || !type->valueRecord)
        return Error{0, "record type '" + rec.typeName + "' is not registered", path.ToString()};
    // With the counts equal, the loop may index the registered members by field position.
    if (rec.fields.size() != type->members.size())
        return Error{0,
                     "record type '" + rec.typeName + "' has " + std::to_string(type->members.size()) +
                         " fields, found " + std::to_string(rec.fields.size()),
                     path.ToString()};
    for (std::size_t i = 0; i < rec.fields.size(); ++i) {
        const MemberInfo& member = type->members[i];
        const Field& f = rec.fields[i];
        const Path fpath{&path, member.name};
        // Fields are matched by position and by name, so the right fields in another order are
        // refused.
        if (f.name != member.name)
            return Error{0, "expected field '" + member.name + "', found '" + f.name + "'", fpath.ToString()};
        if (member.kind == MemberKind::Primitive) {
            const bool fits =
                (member.primitive == PrimitiveType::Int32 && std::holds_alternative<std::int32_t>(f.value)) ||
                (member.primitive == PrimitiveType::Single && std::holds_alternative<float>(f.value)) ||
                (member.primitive == PrimitiveType::Boolean && std::holds_alternative<bool>(f.value));
            // This comes before the null test, so a null in a primitive member is an error, while
            // string and record members accept null.
            if (!fits)
                return Error{0, std::string("expected ") + PrimitiveName(member.primitive), fpath.ToString()};
            continue;
        }
        if (std::holds_alternative<std::nullptr_t>(f.value)) continue;
        if (member.kind == MemberKind::String) {
            if (!std::holds_alternative<std::string>(f.value))
                return Error{0, "expected a string or null", fpath.ToString()};
            continue;
        }
        const auto* nested = std::get_if<Box<Record>>(&f.value);
        if (!nested) return Error{0, "expected a record or null", fpath.ToString()};
        // An empty `recordType` leaves the nested type open; the recursive call still requires it
        // to be a registered value record.
        if (!member.recordType.empty() && (*nested)->typeName != member.recordType)
            return Error{0, "expected a " + member.recordType + ", found " + (*nested)->typeName,
                         fpath.ToString()};
        // The nested call turns its path into text before returning, so the problem does not
        // depend on `fpath`, which ends with this iteration.
        if (auto problem = RecordProblem(**nested, registry, fpath, depth + 1)) return problem;
    }
    return std::nullopt;
}

// Stops at the shorter of the two lists, so a name without a stored member counts as absent.
const Value* Member(const ClassRecord& c, std::string_view name) {
    for (std::size_t i = 0; i < c.info->memberNames.size() && i < c.members.size(); ++i)
        if (c.info->memberNames[i] == name) return &c.members[i];
    return nullptr;
}

// One reader serves a whole document. It keeps references to the tree and registry, and its
// entries and caches point into them, so both must outlive it and stay unchanged meanwhile.
class TreeReader {
public:
    TreeReader(const RecordTree& tree, const RecordRegistry& registry)
        : tree_(tree)
        , registry_(registry) {
        // Opaque states copy what they reach; states that share a subtree must not multiply it.
        copyLeft_ = 4096 + 2 * tree.objects.size();
        // Adds twice the number of items and members. Ten objects, one of them an array of 5 and
        // one a class with 3 members, give 4096 + 20 + 10 + 6 = 4132.
        for (const Object& o : tree.objects)
            if (const auto* a = std::get_if<ArrayRecord>(&o.body))
                copyLeft_ += 2 * a->items.size();
            else if (const auto* c = std::get_if<ClassRecord>(&o.body))
                copyLeft_ += 2 * c->members.size();
    }

    // Pointers into the tree, with no copies made; `pair` is there so that errors about a key can
    // name its byte offset.
    struct Entry {
        const std::string* key;
        const Value* value;
        const Object* pair;
    };

    // The pairs of a string-to-object dictionary, in stream order, into `out`. `what()` names the dictionary
    // for messages; `holder` is the record that holds `v`, for the offset of a value that is no object. Keys
    // are not checked for repeats here: the caller finds them as it inserts.
    template <class What>
    Status Pairs(const Value& v, const What& what, std::vector<Entry>& out, const Object* holder = nullptr) {
        // Clearing lets the caller reuse one vector for many dictionaries. After an error it may
        // hold the pairs read so far.
        out.clear();
        const auto* ref = std::get_if<Ref>(&v);
        const Object* obj = ref ? tree_.Find(ref->id) : nullptr;
        const ClassRecord* dict = obj ? AsClass(*obj, dict_) : nullptr;
        // Must come before the `!dict` test, which a null would fail too, with a less exact
        // message.
        if (std::holds_alternative<Null>(v)) return At(holder, what() + " is null");
        if (!dict) return At(obj ? obj : holder, what() + " is not a dictionary from string to object");
        const Value* kvps = Member(*dict, "KeyValuePairs");
        // An empty dictionary may have no KeyValuePairs member, which is how AddDictionary writes
        // one, so this is success with no entries.
        if (!kvps || std::holds_alternative<Null>(*kvps)) return Ok{};
        const auto* kref = std::get_if<Ref>(kvps);
        const Object* arrObj = kref ? tree_.Find(kref->id) : nullptr;
        const auto* arr = arrObj ? std::get_if<ArrayRecord>(&arrObj->body) : nullptr;
        if (!arr) return At(obj, what() + ": KeyValuePairs is not an array");
        out.reserve(arr->items.size());
        for (const Value& item : arr->items) {
            const auto* iref = std::get_if<Ref>(&item);
            const Object* pairObj = iref ? tree_.Find(iref->id) : nullptr;
            const ClassRecord* pair = pairObj ? AsClass(*pairObj, pair_) : nullptr;
            // Key and value are taken by position, 0 and 1, so two members must be present.
            if (!pair || pair->members.size() < 2)
                return At(arrObj, what() + ": a dictionary entry is not a key/value pair");
            const std::string* key = String(pair->members[0]);
            if (!key) return At(pairObj, what() + ": a dictionary key is not a string");
            out.push_back({key, &pair->members[1], pairObj});
        }
        return Ok{};
    }

    // Follows a reference to a string record. Null, a primitive, an unknown id and an object of
    // another kind all give nullptr.
    const std::string* String(const Value& v) const {
        const auto* ref = std::get_if<Ref>(&v);
        const Object* obj = ref ? tree_.Find(ref->id) : nullptr;
        const auto* s = obj ? std::get_if<StringRecord>(&obj->body) : nullptr;
        return s ? &s->value : nullptr;
    }

    // The state `v` into `out`. A state of one of the game's kinds that does not read as that kind (a member
    // of the wrong kind, a list whose size does not fit) is kept opaque with its problem, so a rewrite
    // carries it unchanged. False with failure() set only when the states would cost too much memory.
    bool State(const Value& v, const Path& where, StateValue& out) {
        // Other primitives, such as a boxed Int64 or Single, match none of the branches and reach
        // the last Keep without a problem text.
        if (const auto* p = std::get_if<Primitive>(&v); p && p->type == PrimitiveType::Int32) {
            out = p->AsInt32();
            return true;
        }
        const auto* ref = std::get_if<Ref>(&v);
        const Object* obj = ref ? tree_.Find(ref->id) : nullptr;
        if (const auto* c = obj ? std::get_if<ClassRecord>(&obj->body) : nullptr) {
            if (list_.Is(*c->info)) {
                StringList list;
                if (List(*obj, *c, where, list)) {
                    out = std::move(list);
                    return true;
                }
                // List has just set `error_`. Its text is made before Keep runs, which may replace
                // `error_` with the memory failure.
                return Keep(v, error_.ToString(), out);
            }
            // A class that is unregistered, or registered but not a value record, is kept opaque
            // below and is not reported as a problem.
            const RecordType* type = TypeOf(*c->info);
            if (type && type->valueRecord) {
                Record rec;
                if (!ValueRecord(*obj, 0, where, rec)) return Keep(v, error_.ToString(), out);
                // ValueRecord checks the kinds of values but not the registered names, count or
                // order. RecordProblem does, and since its errors have offset 0, the object's own
                // offset is put in front, as in "at byte 120: /hero/Health: ...".
                if (auto problem = RecordProblem(rec, registry_, where, 0))
                    return Keep(v, At(obj, problem->path + ": " + problem->message).ToString(), out);
                out = std::move(rec);
                return true;
            }
        }
        return Keep(v, {}, out);
    }

    // Copies what `root` reaches into a tree of its own; breadth-first, each object once.
    bool Opaque(const Value& root, OpaqueValue& out) {
        // Ids stay as they are in the source tree; Graft assigns new ones when the value is
        // written.
        out.root = root;
        std::deque<std::int32_t> pending;
        bool within = true;
        auto visit = [&](const Value& v) {
            // The index of the copy doubles as the visited set, so shared objects are copied once
            // and cycles end. This relies on `out` starting with an empty tree.
            if (const auto* r = std::get_if<Ref>(&v); r && !out.tree.index.count(r->id)) {
                if (const Object* o = tree_.Find(r->id)) {
                    const auto* a = std::get_if<ArrayRecord>(&o->body);
                    const auto* c = std::get_if<ClassRecord>(&o->body);
                    // An object costs 1 plus its items or members, so an array of 100 items costs
                    // 101.
                    const std::size_t cost = 1 + (a ? a->items.size() : 0) + (c ? c->members.size() : 0);
                    // The budget spans all the opaque values of this reader and is never refilled,
                    // so many states pointing at one big subtree run out of it.
                    if (cost > copyLeft_) {
                        within = false;
                        return;
                    }
                    copyLeft_ -= cost;
                    // Add sets the offset to 0, so the position in the original input is restored
                    // here.
                    out.tree.Add(o->id, o->body).offset = o->offset;
                    pending.push_back(o->id);
                }
            }
        };
        visit(root);
        while (within && !pending.empty()) {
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
        // On failure `out` holds a partial copy and must not be used.
        if (!within) {
            error_ = Error{0, "states that share their records would take far more memory than the file"};
            return false;
        }
        return true;
    }

    // Meaningful just after State or Opaque returned false. At other times it may hold an older
    // error from a state that was kept opaque.
    const Error& failure() const { return error_; }

private:
    // Returns false so that a caller can record the error and leave in one statement.
    bool Fail(const Object* obj, std::string message) {
        error_ = At(obj, std::move(message));
        return false;
    }

    static const ClassRecord* AsClass(const Object& obj, KnownClass& known) {
        const auto* c = std::get_if<ClassRecord>(&obj.body);
        return c && known.Is(*c->info) ? c : nullptr;
    }

    // The registered type of a class record, found once per metadata (the last one asked is remembered).
    const RecordType* TypeOf(const ClassInfo& info) {
        // Records of one class often follow each other, and this test spares them the hash lookup.
        if (&info == lastInfo_) return lastType_;
        auto [it, added] = types_.try_emplace(&info, nullptr);
        // A null result is stored as well, so an unregistered class is looked up in the registry
        // once per metadata.
        if (added) it->second = registry_.Find(info.name.view());
        lastInfo_ = &info;
        lastType_ = it->second;
        return it->second;
    }

    bool List(const Object& obj, const ClassRecord& c, const Path& where, StringList& list) {
        // The members are read by position, `_items` first and `_size` second, without looking at
        // their names.
        const Value* itemsValue = c.members.size() > 0 ? &c.members[0] : nullptr;
        const auto* iref = itemsValue ? std::get_if<Ref>(itemsValue) : nullptr;
        const Object* itemsObj = iref ? tree_.Find(iref->id) : nullptr;
        const auto* arr = itemsObj ? std::get_if<ArrayRecord>(&itemsObj->body) : nullptr;
        if (!arr) return Fail(&obj, where.ToString() + ": list _items is not an array");
        const auto* size = c.members.size() > 1 ? std::get_if<Primitive>(&c.members[1]) : nullptr;
        // A missing or non-primitive size becomes -1, which the range test below rejects.
        const std::int32_t n = size ? size->AsInt32() : -1;
        // The array may be longer than the list: 4 slots with `_size` 2 read as two strings and
        // the rest are ignored, while `_size` 5 is an error.
        if (n < 0 || static_cast<std::size_t>(n) > arr->items.size())
            return Fail(&obj, where.ToString() + ": list _size " + std::to_string(n) + " does not fit its " +
                                  std::to_string(arr->items.size()) + " items");
        list.items.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            const Value& item = arr->items[static_cast<std::size_t>(i)];
            if (std::holds_alternative<Null>(item)) {
                list.items.emplace_back(std::nullopt);
                continue;
            }
            const std::string* s = String(item);
            if (!s)
                return Fail(itemsObj,
                            where.ToString() + ": list item " + std::to_string(i) + " is not a string");
            list.items.emplace_back(*s);
        }
        return true;
    }

    // The caller must already know that `obj` is a class record of a registered value type,
    // because the body is dereferenced without a test. On failure `rec` is left partly filled.
    bool ValueRecord(const Object& obj, int depth, const Path& where, Record& rec) {
        // There is no visited set, so this limit is also what ends a reference cycle.
        if (depth > kMaxRecordNesting)
            return Fail(&obj, where.ToString() + ": records nested too deep (or a reference cycle)");
        const auto& c = *std::get_if<ClassRecord>(&obj.body);
        rec.typeName = c.info->name;
        // Sizing once keeps the `field` references valid, and new fields start as nullptr, which
        // is the value a Null member keeps: no branch below handles it.
        rec.fields.resize(c.members.size());
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const std::string& name = c.info->memberNames[i];
            const Value& v = c.members[i];
            Field& field = rec.fields[i];
            field.name = name;
            FieldValue& fv = field.value;
            if (const auto* p = std::get_if<Primitive>(&v)) {
                // These three are the primitive kinds a FieldValue can hold, so any other kind
                // makes the whole state opaque.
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
                    return Fail(&obj, where.ToString() + "/" + name + ": " + PrimitiveName(p->type) +
                                          " is not a field kind of the game");
                }
            } else if (const auto* r = std::get_if<Ref>(&v)) {
                const Object* target = tree_.Find(r->id);
                if (const auto* s = target ? std::get_if<StringRecord>(&target->body) : nullptr) {
                    fv = s->value;
                } else {
                    const auto* tc = target ? std::get_if<ClassRecord>(&target->body) : nullptr;
                    const RecordType* tt = tc ? TypeOf(*tc->info) : nullptr;
                    // Arrays, unregistered classes and ids without an object end here as well.
                    if (!tt || !tt->valueRecord)
                        return Fail(&obj, where.ToString() + "/" + name + ": not a value record");
                    const Path inner{&where, name};
                    // The box is placed in the field first and filled through the reference, which
                    // avoids copying the nested record afterwards.
                    auto& nested = fv.emplace<Box<Record>>(Record{});
                    if (!ValueRecord(*target, depth + 1, inner, *nested)) return false;
                }
            }
        }
        return true;
    }

    // Replaces whatever `out` held with an opaque copy of `v`. False means the copy budget ran
    // out, and `error_` then says so.
    bool Keep(const Value& v, std::string problem, StateValue& out) {
        auto& kept = out.emplace<OpaqueValue>();
        if (!Opaque(v, kept)) return false;
        kept.problem = std::move(problem);
        return true;
    }

    const RecordTree& tree_;
    const RecordRegistry& registry_;
    std::size_t copyLeft_ = 0; // objects and values opaque states may still copy
    // The last failure; it is overwritten by the next one and not reset on success.
    Error error_;
    // The pair of the last TypeOf call, a one-entry cache in front of `types_`.
    const ClassInfo* lastInfo_ = nullptr;
    const RecordType* lastType_ = nullptr;
    KnownClass dict_{TypeNames::kStringObjectDictionary};
    KnownClass pair_{TypeNames::kStringObjectPair};
    KnownClass list_{TypeNames::kStringList};
    std::unordered_map<const ClassInfo*, const RecordType*> types_;
};

// Builds a tree from a document, ids from 1.
class TreeBuilder {
public:
    explicit TreeBuilder(const RecordRegistry& registry)
        : registry_(registry) {}

    // Good for one call, because the finished tree is moved out while the id counter and string
    // table keep their state. For {"hero": {"Health": 5}} the root is 1, the entity's dictionary
    // 2, "Health" 3, the comparer 4, the pair array 5, the pair 6, "hero" 7, and the root's array
    // and pair 8 and 9.
    Result<RecordTree> Build(const SaveDocument& doc) {
        // About eight objects per entity: key, dictionary, pair array, pairs, states.
        tree_.index.reserve(8 * doc.size() + 8);
        // The root's id is taken first, though its object is added last, when its entries are
        // known.
        tree_.rootId = NewId();
        std::vector<std::pair<std::int32_t, Value>> entries, states;
        entries.reserve(doc.size());
        const Path top;
        // Both maps are sorted by key, so the pairs are written in that order, which suits the
        // hinted inserts in DocumentFromTree.
        for (const auto& [entityId, components] : doc) {
            // Once a component state has been added, the map wins and the kept entry is left out.
            if (components.unreadable && components.empty()) {
                auto v = Graft(*components.unreadable);
                if (!v) return v.error();
                entries.emplace_back(StringId(entityId), *v);
                continue;
            }
            const std::int32_t dictId = NewId();
            const Path entityPath{&top, entityId};
            // One vector serves all the entities, so it must be emptied before each.
            states.clear();
            for (const auto& [type, state] : components) {
                auto v = StateToValue(state, Path{&entityPath, type});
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

    // Strings by content, written once; the views point into the document, which outlives the build.
    std::int32_t StringId(const std::string& s) {
        // Entity ids, component types, list items and string fields share this table, so equal
        // text in any of them gets one record.
        auto [it, added] = strings_.try_emplace(std::string_view(s), 0);
        if (added) {
            it->second = NewId();
            tree_.Add(it->second, StringRecord{s});
        }
        return it->second;
    }

    static MemberType Prim(PrimitiveType t) { return MemberType{BinaryType::Primitive, t, {}, {}}; }
    static MemberType Simple(BinaryType t) { return MemberType{t, PrimitiveType::Int32, {}, {}}; }
    static MemberType SysClass(const char* name) {
        return MemberType{BinaryType::SystemClass, PrimitiveType::Int32, name, {}};
    }

    // Metadata shared by every record of one layout, made on first use.
    struct Layouts {
        // `dict3` is the layout of an empty dictionary, `dict4` the one with KeyValuePairs as a
        // fourth member.
        std::shared_ptr<const ClassInfo> comparer, dict3, dict4, pair, list;
        MemberType pairElement;
    };

    const Layouts& Fixed() {
        // `comparer` is the first layout set below and serves as the mark that the others exist.
        if (layouts_.comparer) return layouts_;
        layouts_.comparer =
            std::make_shared<const ClassInfo>(ClassInfo{TypeNames::kStringComparer, {}, {}, {}});
        ClassInfo di{
            TypeNames::kStringObjectDictionary,
            {},
            {"Version", "Comparer", "HashSize"},
            {Prim(PrimitiveType::Int32), SysClass(TypeNames::kStringComparer), Prim(PrimitiveType::Int32)}};
        // Copies `di` while it has three members; the fourth is added afterwards for `dict4`.
        layouts_.dict3 = std::make_shared<const ClassInfo>(di);
        di.memberNames.push_back("KeyValuePairs");
        di.memberTypes.push_back(MemberType{BinaryType::SystemClass,
                                            PrimitiveType::Int32,
                                            std::string(TypeNames::kStringObjectPair) + "[]",
                                            {}});
        layouts_.dict4 = std::make_shared<const ClassInfo>(std::move(di));
        layouts_.pair = std::make_shared<const ClassInfo>(
            ClassInfo{TypeNames::kStringObjectPair,
                      {},
                      {"key", "value"},
                      {Simple(BinaryType::String), Simple(BinaryType::Object)}});
        layouts_.list = std::make_shared<const ClassInfo>(ClassInfo{
            TypeNames::kStringList,
            {},
            {"_items", "_size", "_version"},
            {Simple(BinaryType::StringArray), Prim(PrimitiveType::Int32), Prim(PrimitiveType::Int32)}});
        layouts_.pairElement = SysClass(TypeNames::kStringObjectPair);
        return layouts_;
    }

    // The layout of a value record type, from its registration.
    const std::shared_ptr<const ClassInfo>& RecordInfo(const RecordType& type) {
        // Keyed by the address of the registration. The returned reference stays valid as the map
        // grows, since unordered_map does not move its elements.
        auto [it, added] = records_.try_emplace(&type, nullptr);
        if (!added) return it->second;
        ClassInfo info{type.name, registry_.gameLibrary, {}, {}};
        for (const MemberInfo& member : type.members) {
            info.memberNames.push_back(member.name);
            // The declared type comes from the registration and not from the value, so a null
            // member still gets its proper type.
            if (member.kind == MemberKind::Primitive)
                info.memberTypes.push_back(Prim(member.primitive));
            else if (member.kind == MemberKind::String)
                info.memberTypes.push_back(Simple(BinaryType::String));
            else if (member.recordType.empty())
                info.memberTypes.push_back(Simple(BinaryType::Object));
            else
                info.memberTypes.push_back(MemberType{BinaryType::Class, PrimitiveType::Int32,
                                                      member.recordType, registry_.gameLibrary});
        }
        it->second = std::make_shared<const ClassInfo>(std::move(info));
        return it->second;
    }

    // The caller has taken `id` beforehand and may already have handed out references to it; the
    // object itself is added at the end.
    void AddDictionary(std::int32_t id, const std::vector<std::pair<std::int32_t, Value>>& entries) {
        const Layouts& l = Fixed();
        // Ids start at 1, so 0 means no comparer yet. The first dictionary creates it and later
        // ones refer to the same object.
        if (comparerId_ == 0) {
            comparerId_ = NewId();
            ClassRecord cmp;
            cmp.info = l.comparer;
            tree_.Add(comparerId_, std::move(cmp));
        }
        const bool empty = entries.empty();
        ClassRecord dict;
        dict.info = empty ? l.dict3 : l.dict4;
        const auto count = static_cast<std::int32_t>(entries.size());
        // The order must match `memberNames` in the layout: Version, Comparer, HashSize, then
        // KeyValuePairs when there are entries. Version is set to the entry count.
        dict.members = {Primitive::Int32(count), Ref{comparerId_}, Primitive::Int32(HashSize(count))};
        if (!empty) {
            const std::int32_t arrId = NewId();
            dict.members.push_back(Ref{arrId});
            ArrayRecord arr;
            arr.form = ArrayForm::Binary;
            arr.element = l.pairElement;
            arr.items.reserve(entries.size());
            for (const auto& [keyId, value] : entries) {
                const std::int32_t pairId = NewId();
                ClassRecord pair;
                pair.info = l.pair;
                pair.members = {Ref{keyId}, value};
                // Pairs go into the tree before their array even though the array's id is lower;
                // references are resolved by id, not by position.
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
        // Starts at 3 at the least and tries odd divisors up to the square root. A count of 1
        // gives 3; a count of 8 skips 8, 9 (3 × 3) and 10 and gives 11.
        for (std::int32_t n = std::max(count, 3);; ++n) {
            bool prime = n % 2 != 0;
            for (std::int32_t d = 3; prime && d * d <= n; d += 2)
                prime = n % d != 0;
            if (prime) return n;
        }
    }

    Result<Value> StateToValue(const StateValue& state, const Path& path) {
        // An integer is stored directly in the pair and takes no object or id; lists and records
        // return a reference.
        if (const auto* i = std::get_if<std::int32_t>(&state)) return Value{Primitive::Int32(*i)};
        if (const auto* l = std::get_if<StringList>(&state)) {
            const std::int32_t listId = NewId(), itemsId = NewId();
            ArrayRecord arr;
            arr.form = ArrayForm::SingleString;
            arr.element.type = BinaryType::String;
            arr.items.reserve(l->items.size());
            // Null items stay in place as Null, so positions and the count are kept.
            for (const auto& item : l->items)
                arr.items.push_back(item ? Value{Ref{StringId(*item)}} : Value{Null{}});
            tree_.Add(itemsId, std::move(arr));
            ClassRecord list;
            list.info = Fixed().list;
            const auto n = static_cast<std::int32_t>(l->items.size());
            // The array is exactly as long as the list, so `_size` equals its length, which meets
            // the range test in TreeReader::List.
            list.members = {Ref{itemsId}, Primitive::Int32(n), Primitive::Int32(n)};
            tree_.Add(listId, std::move(list));
            return Value{Ref{listId}};
        }
        if (const auto* r = std::get_if<Record>(&state)) return RecordToValue(*r, path, 0);
        return Graft(std::get<OpaqueValue>(state));
    }

    Result<Value> RecordToValue(const Record& rec, const Path& path, int depth) {
        // RecordProblem descends into nested records itself, so one check at the top covers them.
        // The lookups below use `type` and `members[i]` without tests because of it.
        if (depth == 0)
            if (auto problem = RecordProblem(rec, registry_, path, 0)) return *problem;
        const RecordType* type = registry_.Find(rec.typeName);
        ClassRecord c;
        c.members.reserve(rec.fields.size());
        for (std::size_t i = 0; i < rec.fields.size(); ++i) {
            const MemberInfo& member = type->members[i];
            const FieldValue& f = rec.fields[i].value;
            if (const auto* n = std::get_if<std::int32_t>(&f))
                c.members.push_back(Primitive::Int32(*n));
            else if (const auto* x = std::get_if<float>(&f))
                c.members.push_back(Primitive::Single(*x));
            else if (const auto* b = std::get_if<bool>(&f))
                c.members.push_back(Primitive::Bool(*b));
            else if (const auto* str = std::get_if<std::string>(&f))
                c.members.push_back(Ref{StringId(*str)});
            else if (const auto* nested = std::get_if<Box<Record>>(&f)) {
                auto v = RecordToValue(**nested, Path{&path, member.name}, depth + 1);
                if (!v) return v.error();
                c.members.push_back(*v);
            } else {
                // The alternative left over is nullptr, a null member.
                c.members.push_back(Null{});
            }
        }
        c.info = RecordInfo(*type);
        // Taken after the members are converted, so nested records and newly met strings have
        // lower ids than the record that holds them.
        const std::int32_t id = NewId();
        tree_.Add(id, std::move(c));
        return Value{Ref{id}};
    }

    // Copies an opaque subtree in under fresh ids.
    Result<Value> Graft(const OpaqueValue& o) {
        // New ids for all the objects are settled before any body is copied, since references may
        // point forward or form cycles. With `next_` at 7, ids 40 and 41 become 7 and 8.
        std::unordered_map<std::int32_t, std::int32_t> ids;
        for (const auto& obj : o.tree.objects)
            ids.emplace(obj.id, NewId());
        auto remap = [&](const Value& v) -> Value {
            if (const auto* r = std::get_if<Ref>(&v)) {
                auto it = ids.find(r->id);
                // A reference to an object the subtree does not hold becomes null; keeping the old
                // id could make it point at an unrelated object of the new tree.
                return it == ids.end() ? Value{Null{}} : Value{Ref{it->second}};
            }
            return v;
        };
        for (const auto& obj : o.tree.objects) {
            // Works on a copy because the document is const; class metadata is shared through its
            // pointer and not duplicated.
            auto body = obj.body;
            if (auto* c = std::get_if<ClassRecord>(&body))
                for (auto& v : c->members)
                    v = remap(v);
            else if (auto* a = std::get_if<ArrayRecord>(&body))
                for (auto& v : a->items)
                    v = remap(v);
            // Strings of the subtree bypass `strings_`, so text that also occurs elsewhere in the
            // document gets a second record.
            tree_.Add(ids.at(obj.id), std::move(body));
        }
        // A primitive or null root passes through unchanged.
        return remap(o.root);
    }

    const RecordRegistry& registry_;
    RecordTree tree_;
    // The keys are views into the document's strings, not copies.
    std::unordered_map<std::string_view, std::int32_t> strings_;
    Layouts layouts_;
    std::unordered_map<const RecordType*, std::shared_ptr<const ClassInfo>> records_;
    std::int32_t comparerId_ = 0;
    std::int32_t next_ = 1;
};

} // namespace

// Fails as a whole when the root is not a readable dictionary, an entity key repeats, or opaque
// copies exceed the budget. Other faults inside an entity or state are kept with that entity or
// state as its problem.
Result<SaveDocument> DocumentFromTree(const RecordTree& tree, const RecordRegistry& registry) {
    TreeReader reader(tree, registry);
    SaveDocument doc;
    std::vector<TreeReader::Entry> entities, components;
    const auto root = [] { return std::string("the root"); };
    if (auto s = reader.Pairs(Value{Ref{tree.rootId}}, root, entities); !s) return s.error();
    const Path top;
    auto hint = doc.end();
    for (const auto& entity : entities) {
        const std::string& entityId = *entity.key;
        // Builds its text when called, so nothing is spent on messages while reading goes well.
        const auto what = [&] { return "entity \"" + entityId + "\""; };
        // Writers put keys in order or nearly so: the place after the last one is tried first.
        const std::size_t before = doc.size();
        auto at = doc.try_emplace(hint, entityId);
        // The hinted try_emplace returns just an iterator, so an unchanged size is what reveals a
        // repeated key.
        if (doc.size() == before) return At(entity.pair, root() + ": key \"" + entityId + "\" appears twice");
        hint = std::next(at);
        EntityState& state = at->second;
        // One bad entity costs only itself: it is carried as written and the others are read.
        auto unreadable = [&](const Error& problem) -> Status {
            // Drops the components read so far: the map must be empty for TreeBuilder to write the
            // kept entry back.
            state.clear();
            OpaqueValue& kept = state.unreadable.emplace();
            if (!reader.Opaque(*entity.value, kept)) return reader.failure();
            kept.problem = problem.ToString();
            return Ok{};
        };
        if (auto s = reader.Pairs(*entity.value, what, components, entity.pair); !s) {
            if (auto kept = unreadable(s.error()); !kept) return kept.error();
            continue;
        }
        const Path entityPath{&top, entityId};
        for (const auto& component : components) {
            const std::string& type = *component.key;
            const std::size_t had = state.size();
            // The 0 is a placeholder that State overwrites.
            auto slot = state.try_emplace(state.end(), type, 0);
            if (state.size() == had) {
                if (auto kept =
                        unreadable(At(component.pair, what() + ": key \"" + type + "\" appears twice"));
                    !kept)
                    return kept.error();
                // Clearing the map has invalidated `slot`, and the whole entity is now held as
                // written, so its other components must not be added.
                break;
            }
            if (!reader.State(*component.value, Path{&entityPath, type}, slot->second))
                return reader.failure();
        }
    }
    return doc;
}

Result<RecordTree> TreeFromDocument(const SaveDocument& doc, const RecordRegistry& registry) {
    return TreeBuilder(registry).Build(doc);
}

Result<SaveDocument> ReadSave(std::span<const std::uint8_t> bytes, const RecordRegistry& registry,
                              const DecodeLimits& limits) {
    // Empty input is an empty document, not an error, and the decoder is not called.
    if (bytes.empty()) return SaveDocument{};
    try {
        auto tree = DecodeNrbf(bytes, registry, limits);
        if (!tree) return tree.error();
        return DocumentFromTree(*tree, registry);
    } catch (const std::bad_alloc&) {
        return Error{0, "out of memory while reading " + std::to_string(bytes.size()) + " bytes"};
    }
}

Result<std::vector<std::uint8_t>> WriteSave(const SaveDocument& doc, const RecordRegistry& registry) {
    try {
        auto tree = TreeFromDocument(doc, registry);
        if (!tree) return tree.error();
        auto bytes = EncodeNrbf(*tree);
        if (!bytes) return bytes;
        // Assigning an Error destroys the tree and frees its memory before the read-back builds
        // another one.
        tree = Error{};
        // What is written must read back: a document beyond the reader's bounds is refused here.
        if (auto back = ReadSave(*bytes, registry); !back)
            return Error{0, "the save would be refused when read back (" + back.error().ToString() + ")"};
        return bytes;
    } catch (const std::bad_alloc&) {
        return Error{0, "out of memory while writing the save"};
    }
}

// Wraps the value in an object array of one item, so that a primitive or null root, which is no
// object, can be encoded too. DecodeOpaque undoes this. A failed encoding gives an empty vector.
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
    // Accepts the shape EncodeOpaque writes: an array root with a single item.
    if (!holder || holder->items.size() != 1)
        return Error{root->offset, "expected an object array of one item"};
    OpaqueValue out;
    // Read before the tree is moved, because `holder` points into it. `problem` is not part of the
    // encoding and stays empty.
    out.root = holder->items[0];
    out.tree = std::move(*tree);
    // The holder stays in the tree; it is unreachable from the value and only costs a few bytes.
    return out;
}

} // namespace Velmora::Serialization
