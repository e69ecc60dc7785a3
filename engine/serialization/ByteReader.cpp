/*
 * Reads length-prefixed strings from a byte buffer, records where and why a read failed, and
 * validates UTF-8. ReadString builds on ReadStringView and adds the UTF-8 check and a copy. A
 * failed string read puts the position back to the start of the length, so the offset reported and
 * the reader's position agree.
 */
#include "engine/serialization/ByteReader.h"

#include <cstring>

namespace Velmora::Serialization {

// Returns false so that a caller can record the failure and return in one statement.
bool ByteReader::Fail(std::size_t at, std::string what) {
    failOffset_ = at;
    failure_ = std::move(what);
    return false;
}

bool ByteReader::FailShort(std::size_t wanted) {
    if (wanted == 1) return Fail(pos_, "expected 1 more byte, input ends");
    return Fail(pos_, "expected " + std::to_string(wanted) + " more bytes, " + std::to_string(remaining()) +
                          " remain");
}

bool ByteReader::ReadString(std::string& out) {
    const std::size_t start = pos_;
    std::string_view view;
    if (!ReadStringView(view)) return false;
    if (!IsValidUtf8(view.data(), view.size())) {
        pos_ = start;
        return Fail(start, "string is not valid UTF-8");
    }
    out.assign(view);
    return true;
}

// Makes no copy and no UTF-8 check: the view points into the reader's bytes and is usable only as
// long as they are.
bool ByteReader::ReadStringView(std::string_view& out) {
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        if (remaining() < 1) {
            pos_ = start;
            return Fail(start, "expected a string length, input ends");
        }
        const std::uint8_t b = bytes_[pos_++];
        // The fifth byte starts at bit 28, so only its low three bits fit below bit 31.
        if (i == 4 && (b & 0xF8) != 0) {
            pos_ = start;
            return Fail(start, "string length does not fit in 31 bits");
        }
        // Seven bits per byte, lowest first, with the top bit meaning more follow: 0xAC 0x02 gives
        // 44 + (2 << 7) = 300.
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) break;
        if (i == 4) {
            pos_ = start;
            return Fail(start, "string length longer than 5 bytes");
        }
    }
    // Tested before the view is made, so a corrupt length can't reach past the input.
    if (length > remaining()) {
        const std::size_t at = start;
        const std::size_t rem = remaining();
        pos_ = start;
        return Fail(at, "string of " + std::to_string(length) + " bytes, only " + std::to_string(rem) +
                            " remain");
    }
    out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
}

bool IsValidUtf8(const char* data, std::size_t size) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < size) {
        // Names and ids are mostly ASCII: skip eight such bytes at a time.
        if (size - i >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            // The mask picks the top bit of each byte; all clear means eight ASCII bytes. memcpy
            // allows the load at any alignment.
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its n followers need n + 1 bytes, so a sequence cut off at the end is
        // rejected before it is read.
        if (size - i <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Rejects encodings longer than needed, surrogates and values above the Unicode range:
        // 0xC0 0x80 decodes to 0, below the two-byte minimum of 0x80.
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

} // namespace Velmora::Serialization
