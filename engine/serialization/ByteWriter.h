/*
 * Appends integers low byte first and text behind a length prefix, in the encoding ByteReader
 * reads, to one buffer that Bytes() hands out by reference.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Velmora::Serialization {

// Little-endian appends to a growing buffer.
class ByteWriter {
public:
    void Reserve(std::size_t n) { bytes_.reserve(n); }
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void I32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }
    // `size` is at most 8, the length of `b`; bytes of `v` above it are dropped.
    void Raw(std::uint64_t v, std::size_t size) {
        std::uint8_t b[8];
        for (std::size_t i = 0; i < 8; ++i)
            b[i] = static_cast<std::uint8_t>(v >> (8 * i));
        Append(b, size);
    }
    // 7-bit-encoded byte length, then the bytes.
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // 300 gives 0xAC 0x02: the low seven bits with the continuation bit, then 2. Zero still
        // gives one byte.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n != 0) b |= 0x80;
            bytes_.push_back(b);
        } while (n != 0);
        Append(s.data(), s.size());
    }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    void Append(const void* p, std::size_t n) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + n);
        std::memcpy(bytes_.data() + at, p, n);
    }

    std::vector<std::uint8_t> bytes_;
};

} // namespace Velmora::Serialization
