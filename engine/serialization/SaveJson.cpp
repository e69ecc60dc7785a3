/*
 * Converts a SaveDocument to a JSON tree of entity, component and value, and reads such a tree
 * back. Integers, string lists and registered records become plain JSON; opaque values travel as
 * base64 of their standalone stream inside a one-member "$opaque" object. Both read entry points
 * share one reader, a template over the ordered and unordered JSON types, which checks records
 * against the registry and stops at the first error, giving its path. A change to how one
 * direction spells a value needs the matching change in the other.
 */
#include "engine/serialization/SaveJson.h"

#include "engine/serialization/JsonPointer.h"
#include "engine/serialization/SaveDocumentMapping.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Velmora::Serialization {

namespace {

using Json = nlohmann::ordered_json;

// Appends a member whose key the caller knows to be new: an ordered object's own insert searches its keys,
// which makes a large object quadratic.
Json& AppendMember(Json& object, const std::string& key) {
    auto& members = object.get_ref<Json::object_t&>();
    using Members = Json::object_t::Container;
    // Goes through the underlying vector, so a duplicate key would be stored twice. The returned
    // reference lasts only until the next append to the same object, which may reallocate.
    static_cast<Members&>(members).emplace_back(key, Json());
    return members.back().second;
}

// JSON has no literal for NaN or the infinities, so these become the strings that Float accepts.
// Finite values go through text: 0.1f prints as "0.1" and is stored as the double 0.1, where a
// direct cast would show up as 0.10000000149011612.
Json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    (void)ec;
    // The double nearest to the float's shortest decimal prints as that decimal again.
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}

// Packs three bytes into 24 bits and emits four 6-bit digits, with '=' for each byte the last
// group lacks. The single byte 77 gives v = 0x4D0000, digits 19 and 16, hence "TQ==". Empty input
// gives an empty string.
std::string Base64(const std::vector<std::uint8_t>& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        std::uint32_t v = in[i] << 16;
        if (i + 1 < in.size()) v |= in[i + 1] << 8;
        if (i + 2 < in.size()) v |= in[i + 2];
        out += t[(v >> 18) & 63];
        out += t[(v >> 12) & 63];
        out += i + 1 < in.size() ? t[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? t[v & 63] : '=';
    }
    return out;
}

// Returns nullopt for a character outside the alphabet, whitespace included. Padding is optional,
// since decoding stops at the first '=' or at the end of the text.
std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& s) {
    std::vector<std::uint8_t> out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : s) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=')
            break;
        else
            return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        // At most one byte completes per digit. For "TQ==", T leaves 6 bits; Q makes 12 with acc =
        // 1232, and 1232 >> 4 yields 77. The 4 bits left over are dropped. High bits shifted out
        // of acc belong to bytes already stored.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    return out;
}

// Writes "$type" first, then the fields in the record's own order. Nested records recurse, each
// carrying its own "$type", which RecordValue needs on the way back; a null nested record is held
// as nullptr and becomes JSON null.
Json RecordToJson(const Record& rec) {
    Json j = Json::object();
    j["$type"] = rec.typeName;
    for (const auto& f : rec.fields) {
        Json& v = j[f.name];
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    v = nullptr;
                else if constexpr (std::is_same_v<T, float>)
                    v = FloatToJson(x);
                else if constexpr (std::is_same_v<T, Box<Record>>)
                    v = RecordToJson(*x);
                else
                    v = x;
            },
            f.value);
    }
    return j;
}

// Holds only a reference to the registry, which must outlive the reader. Paths are built up as
// JSON pointers on the way down, so a failure deep in a record names its exact place.
class JsonReader {
public:
    explicit JsonReader(const RecordRegistry& registry)
        : registry_(registry) {}

    // An empty object still creates its entity, with no components. The null and opaque forms fill
    // unreadable instead, which SaveToJson turns back into the same forms.
    template <class J> Result<SaveDocument> Document(const J& j) {
        if (!j.is_object()) return Fail("", "expected an object of entities");
        SaveDocument doc;
        for (const auto& [entity, components] : j.items()) {
            const std::string epath = JsonPointerChild("", entity);
            EntityState& state = doc[entity];
            // An entity that is not a map is written back as it was read.
            if (components.is_null()) {
                state.unreadable.emplace();
                continue;
            }
            // Has to come before the component loop: an opaque wrapper is itself an object, and
            // would otherwise be read as an entity with a component called "$opaque".
            if (IsOpaque(components)) {
                auto o = Opaque(components, epath);
                if (!o) return o.error();
                state.unreadable = std::move(*o);
                continue;
            }
            if (!components.is_object())
                return Fail(epath, "expected an object of component states, null or {\"$opaque\": ...}");
            for (const auto& [type, value] : components.items()) {
                auto s = State(value, JsonPointerChild(epath, type));
                if (!s) return s.error();
                state.emplace(type, std::move(*s));
            }
        }
        return doc;
    }

private:
    // The offset stays 0 because a parsed JSON tree has no byte positions; the path locates the
    // error, with "/" standing for the root.
    static Error Fail(const std::string& path, std::string message) {
        return Error{0, std::move(message), path.empty() ? "/" : path};
    }

    // The wrapper must have exactly one member. An object with "$opaque" beside other keys is
    // treated as an ordinary entity or record.
    template <class J> static bool IsOpaque(const J& v) {
        return v.is_object() && v.size() == 1 && v.contains("$opaque");
    }

    // Call only after IsOpaque has returned true, since indexing a const object requires the key
    // to exist. A decoding error is folded into the message text, so the caller still gets a JSON
    // path.
    template <class J> Result<OpaqueValue> Opaque(const J& v, const std::string& path) {
        const auto& b = v["$opaque"];
        auto bytes = b.is_string() ? FromBase64(b.template get<std::string>()) : std::nullopt;
        if (!bytes) return Fail(path + "/$opaque", "expected a base64 string");
        auto o = DecodeOpaque(*bytes, registry_);
        if (!o) return Fail(path + "/$opaque", o.error().ToString());
        return std::move(*o);
    }

    // Chooses the state's kind from the JSON shape alone. A number written as 5.0 is not an
    // integer and fails, as does null; an empty array gives an empty list. The opaque test
    // precedes the record test because both match objects.
    template <class J> Result<StateValue> State(const J& v, const std::string& path) {
        if (v.is_number_integer()) {
            auto i = Int32(v, path);
            if (!i) return i.error();
            return StateValue{*i};
        }
        if (v.is_array()) {
            StringList list;
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (v[i].is_null())
                    list.items.emplace_back(std::nullopt);
                else if (v[i].is_string())
                    list.items.emplace_back(v[i].template get<std::string>());
                else
                    return Fail(JsonPointerChild(path, std::to_string(i)), "expected a string or null");
            }
            return StateValue{std::move(list)};
        }
        if (IsOpaque(v)) {
            auto o = Opaque(v, path);
            if (!o) return o.error();
            return StateValue{std::move(*o)};
        }
        if (v.is_object()) {
            auto r = RecordValue(v, path, "", 0);
            if (!r) return r.error();
            return StateValue{std::move(*r)};
        }
        return Fail(path, "expected an integer, an array of strings or a record object");
    }

    template <class J> static Result<std::int32_t> Int32(const J& v, const std::string& path) {
        if (!v.is_number_integer()) return Fail(path, "expected an integer");
        // Unsigned values are compared as unsigned first. Read as int64, 18446744073709551615
        // would turn into -1 and pass the range check below.
        if (v.is_number_unsigned()) {
            const auto u = v.template get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return Fail(path, "integer out of the 32-bit range");
            return static_cast<std::int32_t>(u);
        }
        const auto i = v.template get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            return Fail(path, "integer out of the 32-bit range");
        return static_cast<std::int32_t>(i);
    }

    template <class J> static Result<float> Float(const J& v, const std::string& path) {
        if (v.is_string()) {
            const auto& s = v.template get_ref<const std::string&>();
            if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<float>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
            return Fail(path, "expected a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
        }
        if (!v.is_number()) return Fail(path, "expected a number");
        const double d = v.template get<double>();
        // The small margin lets the largest float round-trip: its shortest decimal, 3.4028235e38,
        // is as a double slightly above the float maximum, and a strict comparison would refuse
        // it. Integers are accepted as floats too.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max() * 1.0000001)
            return Fail(path, "number out of the single-precision range");
        return static_cast<float>(d);
    }

    // Expects v to be an object, as both callers check. An empty expected admits any registered
    // value record; a nested field passes its declared type, which must match exactly. Depth
    // starts at 0, so up to eight levels of nesting below the outer record are read.
    template <class J>
    Result<Record> RecordValue(const J& v, const std::string& path, const std::string& expected, int depth) {
        if (depth > 8) return Fail(path, "records nested too deep");
        if (!v.contains("$type") || !v["$type"].is_string())
            return Fail(path + "/$type", "expected the record's type name");
        Record rec;
        rec.typeName = v["$type"].template get<std::string>();
        const RecordType* type = registry_.Find(rec.typeName);
        if (!type || !type->valueRecord)
            return Fail(path + "/$type", "record type '" + rec.typeName + "' is not registered");
        if (!expected.empty() && rec.typeName != expected)
            return Fail(path + "/$type", "expected a " + expected);
        // Unknown keys are refused rather than dropped, so a misspelt field is reported instead of
        // being lost.
        for (const auto& [key, _] : v.items())
            if (key != "$type" && std::none_of(type->members.begin(), type->members.end(),
                                               [&](const MemberInfo& m) { return m.name == key; }))
                return Fail(JsonPointerChild(path, key), "'" + rec.typeName + "' has no field '" + key + "'");
        // Walks the registry's members, not the JSON's, so fields come out in declared order
        // whatever order the JSON used; TreeFromDocument checks that order. A field must be
        // present even when its value is null.
        for (const MemberInfo& m : type->members) {
            const std::string fpath = JsonPointerChild(path, m.name);
            if (!v.contains(m.name)) return Fail(fpath, "missing field");
            const auto& f = v[m.name];
            // Starts as null, so a JSON null for a string or nested record needs no assignment.
            // Primitives have no null form and fail their own type check.
            FieldValue fv = nullptr;
            if (m.kind == MemberKind::Primitive) {
                if (m.primitive == PrimitiveType::Int32) {
                    auto i = Int32(f, fpath);
                    if (!i) return i.error();
                    fv = *i;
                } else if (m.primitive == PrimitiveType::Single) {
                    auto x = Float(f, fpath);
                    if (!x) return x.error();
                    fv = *x;
                } else if (m.primitive == PrimitiveType::Boolean) {
                    if (!f.is_boolean()) return Fail(fpath, "expected true or false");
                    fv = f.template get<bool>();
                } else {
                    return Fail(fpath, "field kind not supported in JSON");
                }
            } else if (m.kind == MemberKind::String) {
                if (f.is_string())
                    fv = f.template get<std::string>();
                else if (!f.is_null())
                    return Fail(fpath, "expected a string or null");
            } else if (!f.is_null()) {
                if (!f.is_object()) return Fail(fpath, "expected a record object or null");
                auto nested = RecordValue(f, fpath, m.recordType, depth + 1);
                if (!nested) return nested.error();
                fv = Box<Record>(std::move(*nested));
            }
            rec.fields.push_back({m.name, std::move(fv)});
        }
        return rec;
    }

    const RecordRegistry& registry_;
};

} // namespace

nlohmann::ordered_json SaveToJson(const SaveDocument& doc) {
    Json root = Json::object();
    for (const auto& [entity, components] : doc) {
        // Map keys are unique, so members are appended without a search.
        Json& e = AppendMember(root, entity);
        // An entity that holds components takes the normal path below. AppendMember has already
        // created a null value, so a null root needs nothing more.
        if (components.unreadable && components.empty()) {
            if (std::holds_alternative<Null>(components.unreadable->root)) continue; // stays null
            e = Json::object();
            e["$opaque"] = Base64(EncodeOpaque(*components.unreadable));
            continue;
        }
        // Set even when there are no components, so that the entity reads back as an empty map and
        // not as null.
        e = Json::object();
        for (const auto& [type, state] : components) {
            Json& v = AppendMember(e, type);
            if (const auto* i = std::get_if<std::int32_t>(&state))
                v = *i;
            else if (const auto* r = std::get_if<Record>(&state))
                v = RecordToJson(*r);
            else if (const auto* l = std::get_if<StringList>(&state)) {
                v = Json::array();
                for (const auto& item : l->items)
                    v.push_back(item ? Json(*item) : Json(nullptr));
            } else {
                v = Json::object();
                v["$opaque"] = Base64(EncodeOpaque(std::get<OpaqueValue>(state)));
            }
        }
    }
    return root;
}

Result<SaveDocument> SaveFromJson(const nlohmann::ordered_json& json, const RecordRegistry& registry) {
    return JsonReader(registry).Document(json);
}

// Yields the same document as SaveFromJson for equal content, but reports syntax errors by byte
// position, while errors in the structure carry a path.
Result<SaveDocument> SaveFromJsonText(const std::string& text, const RecordRegistry& registry) {
    // Parsed unordered: an ordered object searches its keys on every insert. The order of JSON members
    // carries nothing here (records are matched by field name).
    using Parsed = nlohmann::json;
    Parsed j;
    try {
        // With exceptions turned off, a syntax error gives a discarded value instead of a throw;
        // running out of memory still throws.
        j = Parsed::parse(text, nullptr, false);
    } catch (const std::bad_alloc&) {
        return Error{0, "out of memory while reading the JSON"};
    }
    if (j.is_discarded()) {
        try {
            // The discarded value says nothing about the cause, so the text is parsed again with
            // exceptions on to obtain the byte position and message. Only failed input pays for
            // this second pass.
            Parsed again = Parsed::parse(text);
            (void)again;
        } catch (const nlohmann::json::parse_error& e) {
            return Error{e.byte, std::string("invalid JSON: ") + e.what()};
        }
        return Error{0, "invalid JSON"};
    }
    return JsonReader(registry).Document(j);
}

} // namespace Velmora::Serialization
