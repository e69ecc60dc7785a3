#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace Velmora::Serialization {

// Little-endian reads over an untrusted buffer. Every read checks the bytes that remain; on failure it
// returns false, leaves the position where the failed item starts and sets failure() to what was expected.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    // The input from `at` (at most offset()) to its end, and a jump back or forward within it.
    std::span<const std::uint8_t> From(std::size_t at) const { return bytes_.subspan(at); }
    void Seek(std::size_t at) { pos_ = at; }

    bool ReadU8(std::uint8_t& out) {
        if (pos_ >= bytes_.size()) return FailShort(1);
        out = bytes_[pos_++];
        return true;
    }
    bool ReadI32(std::int32_t& out) {
        if (remaining() < 4) return FailShort(4);
        out = static_cast<std::int32_t>(Load(4));
        pos_ += 4;
        return true;
    }
    // Reads `size` bytes (1, 2, 4 or 8) as an unsigned little-endian integer.
    bool ReadRaw(std::size_t size, std::uint64_t& out) {
        if (remaining() < size) return FailShort(size);
        out = Load(size);
        pos_ += size;
        return true;
    }
    // A 7-bit-encoded length (1 to 5 bytes, at most 2^31-1) followed by that many bytes of valid UTF-8.
    bool ReadString(std::string& out);
    // The same bytes as a view into the input, not checked for UTF-8 (for names compared against known ones).
    bool ReadStringView(std::string_view& out);

    std::size_t failureOffset() const { return failOffset_; }
    const std::string& failure() const { return failure_; }

private:
    bool Fail(std::size_t at, std::string what);
    bool FailShort(std::size_t wanted);
    std::uint64_t Load(std::size_t size) const {
        const std::uint8_t* p = bytes_.data() + pos_;
        if constexpr (std::endian::native == std::endian::little) {
            switch (size) {
            case 1:
                return *p;
            case 2: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            case 4: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            case 8: {
                std::uint64_t v;
                std::memcpy(&v, p, 8);
                return v;
            }
            default:
                break;
            }
        }
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t failOffset_ = 0;
    std::string failure_;
};

bool IsValidUtf8(const char* data, std::size_t size);

} // namespace Velmora::Serialization
