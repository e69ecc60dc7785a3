/*
 * Turns three floats into a save record and back, checking the type name before any field, so a
 * record of another type is refused even if it has x, y and z.
 */
#include "framework/Utilities/SerializableVector3.h"

#include <bit>
#include <cstdint>
#include <string>

namespace Velmora::Utilities {

namespace S = Serialization;

S::Record SerializableVector3::ToRecord() const {
    return S::MakeVector3Record(x, y, z);
}

S::Result<SerializableVector3> SerializableVector3::FromRecord(const S::Record& record) {
    if (record.typeName != kTypeName)
        return S::Error{0, "expected a record " + std::string(kTypeName) + ", found " + record.typeName};
    SerializableVector3 out;
    for (auto [name, slot] : {std::pair{"x", &out.x}, std::pair{"y", &out.y}, std::pair{"z", &out.z}}) {
        const S::FieldValue* v = record.Get(name);
        // A missing field and one of another type both leave f null: an integer x is refused, not
        // converted.
        const float* f = v ? std::get_if<float>(v) : nullptr;
        if (!f) return S::Error{0, std::string(kTypeName) + " has no float field '" + name + "'"};
        *slot = *f;
    }
    return out;
}

bool SerializableVector3::operator==(const SerializableVector3& o) const {
    // 0.0f is 0x00000000 and -0.0f is 0x80000000, so they differ here.
    return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(o.x) &&
           std::bit_cast<std::uint32_t>(y) == std::bit_cast<std::uint32_t>(o.y) &&
           std::bit_cast<std::uint32_t>(z) == std::bit_cast<std::uint32_t>(o.z);
}

} // namespace Velmora::Utilities
