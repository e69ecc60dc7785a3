/*
 * Gives primitive type codes their names for messages and keeps floats in a Primitive's 64-bit
 * field by bit pattern.
 */
#include "engine/serialization/RecordTree.h"

#include <bit>

namespace Velmora::Serialization {

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    case PrimitiveType::Null:
        return "Null";
    case PrimitiveType::String:
        return "String";
    }
    // Reached for a value without an enumerator, such as 4, which a cast from a raw byte can
    // produce.
    return "unknown";
}

Primitive Primitive::Single(float v) {
    // The upper half stays zero, so equal floats by bits compare equal as Primitives: 1.0f is
    // stored as 0x3F800000.
    return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)};
}

float Primitive::AsSingle() const {
    // Narrows first because bit_cast needs both types to have the same size.
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

} // namespace Velmora::Serialization
