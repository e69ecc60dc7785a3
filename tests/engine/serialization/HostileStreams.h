#pragma once

#include "engine/serialization/ByteWriter.h"
#include "engine/serialization/RecordTree.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Streams built to cost the decoder as much as possible per input byte, shared by the memory-bound tests and
// the decoder's benchmark.
namespace Velmora::Serialization::Hostile {

inline void Begin(ByteWriter& w, std::int32_t items) {
    w.U8(static_cast<std::uint8_t>(RecordKind::Header));
    w.I32(1);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
    w.U8(static_cast<std::uint8_t>(RecordKind::ArraySingleObject));
    w.I32(1);
    w.I32(items);
}

inline std::vector<std::uint8_t> End(ByteWriter& w) {
    w.U8(static_cast<std::uint8_t>(RecordKind::MessageEnd));
    return w.Bytes();
}

// A stream of `size` bytes whose root array claims as many items as its runs of `run` nulls add up to:
// five bytes a run. Runs of 80 claim far more than the input holds.
inline std::vector<std::uint8_t> NullRuns(std::size_t size, std::int32_t run = 80) {
    ByteWriter w;
    const std::size_t runs = (size - 27) / 5;
    Begin(w, static_cast<std::int32_t>(runs) * run);
    for (std::size_t i = 0; i < runs; ++i) {
        w.U8(static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple));
        w.I32(run);
    }
    return End(w);
}

// A stream of as many empty strings as fit, each its own object: the most objects per input byte.
inline std::vector<std::uint8_t> TinyStrings(std::size_t size) {
    ByteWriter w;
    const std::size_t n = (size - 27) / 6;
    Begin(w, static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        w.U8(static_cast<std::uint8_t>(RecordKind::BinaryObjectString));
        w.I32(static_cast<std::int32_t>(i + 2));
        w.U8(0);
    }
    return End(w);
}

} // namespace Velmora::Serialization::Hostile
