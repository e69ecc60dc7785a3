#pragma once

#include "engine/serialization/NrbfDecoder.h"
#include "engine/serialization/RecordRegistry.h"
#include "engine/serialization/Result.h"
#include "engine/serialization/SaveDocument.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Velmora::Serialization {

// Tree -> document by name and kind: the root and every entity must be string-to-object dictionaries; a boxed
// Int32 becomes an int32 state, a list of strings a StringList, a registered value record a Record, anything
// else an OpaqueValue (so is a state that reaches a class the registry does not know, such as a newer
// version's record: it is kept as written). Errors carry the byte offset of the record at fault.
Result<SaveDocument> DocumentFromTree(const RecordTree& tree,
                                      const RecordRegistry& registry = RecordRegistry::Game());

// Document -> tree, checking every Record against the registry (type registered, fields by name, order and
// kind). Errors name the place as a path "/entity/component/field".
Result<RecordTree> TreeFromDocument(const SaveDocument& doc,
                                    const RecordRegistry& registry = RecordRegistry::Game());

// Bytes of a save file <-> document. An empty input reads as an empty document.
Result<SaveDocument> ReadSave(std::span<const std::uint8_t> bytes,
                              const RecordRegistry& registry = RecordRegistry::Game(),
                              const DecodeLimits& limits = {});
Result<std::vector<std::uint8_t>> WriteSave(const SaveDocument& doc,
                                            const RecordRegistry& registry = RecordRegistry::Game());

// One opaque value as a standalone stream (its root an object array holding the value), and back.
std::vector<std::uint8_t> EncodeOpaque(const OpaqueValue& value);
Result<OpaqueValue> DecodeOpaque(std::span<const std::uint8_t> bytes,
                                 const RecordRegistry& registry = RecordRegistry::Game());

} // namespace Velmora::Serialization
