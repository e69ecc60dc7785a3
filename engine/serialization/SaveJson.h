#pragma once

#include "engine/serialization/RecordRegistry.h"
#include "engine/serialization/Result.h"
#include "engine/serialization/SaveDocument.h"

#include <nlohmann/json.hpp>

namespace Velmora::Serialization {

// The save tools' JSON: entity id -> component type name -> state. An int32 is a JSON integer, a list of
// strings an array (null items as null), a record an object with "$type" first and then its fields in
// declaration order. Floats are the shortest decimal that reads back to the same float ("-0.0" for negative
// zero, "NaN", "Infinity" and "-Infinity" as strings). Any other state is {"$opaque": "<base64 stream>"}.
nlohmann::ordered_json SaveToJson(const SaveDocument& doc);

// The reverse; record fields are matched by name against the registry. Errors name the JSON path.
Result<SaveDocument> SaveFromJson(const nlohmann::ordered_json& json,
                                  const RecordRegistry& registry = RecordRegistry::Game());

// Parses text first; a syntax error reports the byte offset of the text.
Result<SaveDocument> SaveFromJsonText(const std::string& text,
                                      const RecordRegistry& registry = RecordRegistry::Game());

} // namespace Velmora::Serialization
