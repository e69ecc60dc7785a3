// libFuzzer target: the save decoder and the document mapping on arbitrary bytes. Any crash, leak, hang or
// sanitizer report is a bug, and so is a broken round trip; a rejection is the expected answer to garbage.
#include "fuzz/SaveRoundTrip.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (Velmora::Serialization::RoundTripFailure(std::span<const std::uint8_t>(data, size))) __builtin_trap();
    return 0;
}
