#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Velmora::Serialization {

// Little-endian reads over an untrusted buffer. Every read checks the bytes that remain; on failure it
// returns false, leaves the position where the failed item starts and sets Failure() to what was expected.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes) {}

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    bool ReadU8(std::uint8_t& out);
    bool ReadI32(std::int32_t& out);
    // Reads `size` bytes (1, 2, 4 or 8) as an unsigned little-endian integer.
    bool ReadRaw(std::size_t size, std::uint64_t& out);
    // A 7-bit-encoded length (1 to 5 bytes, at most 2^31-1) followed by that many bytes of valid UTF-8.
    bool ReadString(std::string& out);
    // The same bytes as a view into the input, not checked for UTF-8 (for names compared against known ones).
    bool ReadStringView(std::string_view& out);

    std::size_t FailureOffset() const { return failOffset_; }
    const std::string& Failure() const { return failure_; }

private:
    bool Fail(std::size_t at, std::string what);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t failOffset_ = 0;
    std::string failure_;
};

bool IsValidUtf8(const char* data, std::size_t size);

} // namespace Velmora::Serialization
