#pragma once

#include "engine/serialization/RecordTree.h"
#include "engine/serialization/Result.h"

#include <cstdint>
#include <vector>

namespace Velmora::Serialization {

// Writes a record tree as one binary-format stream, the way the platform's own formatter lays it out:
// header, then objects breadth-first from the root (strings inline at first use, class items of arrays
// inline, everything else by reference), repeated classes by metadata id, each library before its first use,
// message end. Ids are renumbered from 1. Fails only on a tree that references an id it does not hold.
Result<std::vector<std::uint8_t>> EncodeNrbf(const RecordTree& tree);

} // namespace Velmora::Serialization
