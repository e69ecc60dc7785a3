/*
 * Reads saved values strictly by kind, without conversions, so an int32 is not accepted where a
 * float is asked for. Whole states are matched directly, while record fields are first looked up
 * by name through RequireField and then checked. A mismatch ends in an exception naming both
 * kinds; a null member is accepted only by GetRecord and GetVector3, as an absent value.
 */
#include "framework/Saving/StateAccess.h"

namespace Velmora::Saving {

namespace S = Serialization;

namespace {
// Being noreturn lets the readers end with this call and no return value.
[[noreturn]] void ThrowKind(const char* expected, const S::StateValue& found) {
    throw StateError(std::string("expected a state of kind ") + expected + ", found " +
                     S::DescribeState(found));
}
} // namespace

std::int32_t ReadInt32(const S::StateValue& state) {
    if (const auto* v = std::get_if<std::int32_t>(&state)) return *v;
    ThrowKind("int32", state);
}

// The result refers into `state`, so it must not be used after that state is gone.
const S::Record& ReadRecord(const S::StateValue& state, std::string_view typeName) {
    const auto* r = std::get_if<S::Record>(&state);
    if (!r || r->typeName != typeName) ThrowKind(("record " + std::string(typeName)).c_str(), state);
    return *r;
}

const S::StringList& ReadStringList(const S::StateValue& state) {
    if (const auto* v = std::get_if<S::StringList>(&state)) return *v;
    ThrowKind("list of strings", state);
}

std::string DescribeField(const S::FieldValue& value) {
    // std::visit needs a matching call for each alternative of FieldValue, so a new kind of field
    // needs its own overload here.
    struct Visitor {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(bool) const { return "bool"; }
        std::string operator()(std::int32_t) const { return "int32"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(const std::string&) const { return "string"; }
        std::string operator()(const S::Box<S::Record>& r) const { return "record " + r->typeName; }
    };
    return std::visit(Visitor{}, value);
}

std::optional<Utilities::SerializableVector3> GetVector3(const S::Record& record, std::string_view name) {
    const S::Record* nested = GetRecord(record, name, Utilities::SerializableVector3::kTypeName);
    // Null comes back only for a null member; a field that is missing altogether has already
    // thrown in GetRecord.
    if (!nested) return std::nullopt;
    auto v = Utilities::SerializableVector3::FromRecord(*nested);
    // Rethrown as StateError with the owner and field in front, so the message tells which vector
    // was malformed.
    if (!v) throw StateError(record.typeName + "." + std::string(name) + ": " + v.error().message);
    return *v;
}

const S::Record* GetRecord(const S::Record& record, std::string_view name, std::string_view typeName) {
    const S::FieldValue& v = Detail::RequireField(record, name);
    if (std::holds_alternative<std::nullptr_t>(v)) return nullptr;
    const auto* box = std::get_if<S::Box<S::Record>>(&v);
    if (!box || (*box)->typeName != typeName)
        Detail::ThrowFieldKind(record, name, ("record " + std::string(typeName)).c_str(), v);
    // Unwraps the variant pointer, then the box. The record stays owned by its parent, so the
    // pointer lives no longer than `record`.
    return &**box;
}

S::FieldValue Vector3Field(const std::optional<Utilities::SerializableVector3>& value) {
    // Stored as the null alternative, which GetVector3 turns back into nullopt.
    if (!value) return nullptr;
    return S::Box<S::Record>(value->ToRecord());
}

namespace Detail {

const S::FieldValue& RequireField(const S::Record& record, std::string_view name) {
    if (const S::FieldValue* v = record.Get(std::string(name))) return *v;
    throw StateError(record.typeName + " has no field '" + std::string(name) + "'");
}

void ThrowFieldKind(const S::Record& record, std::string_view name, const char* expected,
                    const S::FieldValue& found) {
    throw StateError(record.typeName + "." + std::string(name) + ": expected " + expected + ", found " +
                     DescribeField(found));
}

} // namespace Detail

} // namespace Velmora::Saving
