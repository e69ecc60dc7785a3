#pragma once

#include "engine/serialization/RecordRegistry.h"
#include "engine/serialization/RecordTree.h"
#include "engine/serialization/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Velmora::Serialization {

// Bounds for untrusted input. Memory stays proportional to the input: nothing is reserved from a claimed
// count, and runs of nulls may expand to at most `nullsPerInputByte` items per input byte (plus a small
// floor).
struct DecodeLimits {
    std::size_t maxInputBytes = 64u << 20;
    std::size_t maxDepth = 64;
    std::size_t maxObjects = 1u << 20;
    std::size_t nullsPerInputByte = 16;
};

// Decodes one binary-format stream (header to message end, nothing after it) into a record tree.
// Registered classes are checked against their registration (members by name, order and kind). A class of the
// game's library that the registry does not know, written with its member types, is kept as written (a newer
// version's record) and never interpreted; any other unregistered class is rejected. Iterative and linear in
// the input.
Result<RecordTree> DecodeNrbf(std::span<const std::uint8_t> bytes, const RecordRegistry& registry,
                              const DecodeLimits& limits = {});

} // namespace Velmora::Serialization
