#pragma once

// The property the save decoder's fuzz target checks, shared with the regression test that replays what it
// found: whatever decodes encodes again to a stream that decodes, and whatever reads as a document is written
// back to a file that reads as the same document.
#include "engine/serialization/NrbfDecoder.h"
#include "engine/serialization/NrbfEncoder.h"
#include "engine/serialization/SaveDocumentMapping.h"

#include <cstdint>
#include <span>

namespace Velmora::Serialization {

// Null when the property holds for `bytes` (a rejection included), otherwise what broke.
inline const char* RoundTripFailure(std::span<const std::uint8_t> bytes) {
    const RecordRegistry& registry = RecordRegistry::Game();
    auto tree = DecodeNrbf(bytes, registry);
    if (!tree) return nullptr;
    auto again = EncodeNrbf(*tree);
    if (!again) return "a decoded tree does not encode";
    if (!DecodeNrbf(*again, registry)) return "a re-encoded tree does not decode";
    auto doc = DocumentFromTree(*tree, registry);
    if (!doc) return nullptr;
    auto written = WriteSave(*doc, registry);
    if (!written) return "a document read from a file cannot be written";
    auto back = ReadSave(*written, registry);
    if (!back) return "a written document does not read back";
    if (!(*back == *doc)) return "a written document reads back as another";
    return nullptr;
}

} // namespace Velmora::Serialization
