#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::FileSystem {

// Writes the whole file or leaves the old one untouched: a temporary file in the same folder, flushed to
// disk, then renamed over the target. Returns an error message, or nothing on success.
std::optional<std::string> WriteAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadAll(const std::filesystem::path& path);

// Moves a damaged file aside as "<name>.bad-<unix time>" and returns the new path (empty when it failed).
std::filesystem::path MoveAside(const std::filesystem::path& path);

} // namespace Velmora::FileSystem
