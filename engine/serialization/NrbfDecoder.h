#pragma once

#include "engine/serialization/RecordRegistry.h"
#include "engine/serialization/RecordTree.h"
#include "engine/serialization/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Velmora::Serialization {

// Bounds for untrusted input. Memory stays proportional to the input: nothing is reserved from a claimed
// count, and what the tree holds (objects, items, text) may cost at most `memoryPerInputByte` bytes per
// input byte plus `memoryFloor`; beyond that the input is rejected. Saves the game writes cost about a third
// of that.
struct DecodeLimits {
    std::size_t maxInputBytes = 64u << 20;
    std::size_t maxDepth = 64;
    std::size_t maxObjects = 4u << 20;
    std::size_t memoryPerInputByte = 8;
    std::size_t memoryFloor = 16u << 20;
};

// Decodes one binary-format stream (header to message end, nothing after it) into a record tree.
// Classes are recognised by type name, whatever library the stream names (system classes by name and generic
// arguments, without assembly details). Registered classes are checked against their registration (members
// by name, order and kind). A class the registry does not know, written with its member types, is kept as
// written (a newer version's record, another writer's comparer) and never interpreted; one without member
// types is rejected. Iterative and linear in the input; running out of memory is a rejection.
Result<RecordTree> DecodeNrbf(std::span<const std::uint8_t> bytes, const RecordRegistry& registry,
                              const DecodeLimits& limits = {});

} // namespace Velmora::Serialization
