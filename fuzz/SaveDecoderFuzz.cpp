// libFuzzer target: the save decoder and the document mapping on arbitrary bytes. Any crash, leak, hang or
// sanitizer report is a bug; a rejection is the expected answer to garbage.
#include "engine/serialization/NrbfDecoder.h"
#include "engine/serialization/NrbfEncoder.h"
#include "engine/serialization/SaveDocumentMapping.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace Velmora::Serialization;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto tree = DecodeNrbf(bytes, RecordRegistry::Game());
    if (!tree) return 0;
    // Whatever decodes must encode, and the re-encoded stream must decode again.
    auto again = EncodeNrbf(*tree);
    if (!again || !DecodeNrbf(*again, RecordRegistry::Game())) __builtin_trap();
    auto doc = DocumentFromTree(*tree);
    if (doc) {
        auto written = WriteSave(*doc);
        if (!written || !ReadSave(*written)) __builtin_trap();
    }
    return 0;
}
