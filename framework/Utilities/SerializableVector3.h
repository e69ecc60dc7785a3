#pragma once

#include "engine/serialization/Result.h"
#include "engine/serialization/SaveDocument.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Velmora::Utilities {

// Three floats as they are kept in a save: positions and Euler angles (degrees) of state records.
struct SerializableVector3 {
    static constexpr std::string_view kTypeName = "Velmora.Utilities.SerializableVector3";

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    SerializableVector3() = default;
    SerializableVector3(float x, float y, float z)
        : x(x)
        , y(y)
        , z(z) {}
    explicit SerializableVector3(const glm::vec3& v)
        : x(v.x)
        , y(v.y)
        , z(v.z) {}

    glm::vec3 ToVector() const { return {x, y, z}; }

    // The save-file record with fields x, y, z, and back. FromRecord fails on another type or a missing or
    // non-float field, naming it.
    Serialization::Record ToRecord() const;
    static Serialization::Result<SerializableVector3> FromRecord(const Serialization::Record& record);

    // Bitwise: NaN equals NaN and -0 differs from 0, as a save must keep them.
    bool operator==(const SerializableVector3& o) const;
};

} // namespace Velmora::Utilities
