#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::FileSystem {

// Writes the whole file or leaves the old one untouched: a temporary file in the same folder, flushed to
// disk, then renamed over the target. Returns an error message, or nothing on success.
std::optional<std::string> WriteAtomically(const std::filesystem::path& path, std::string_view bytes);

// Moves a file aside as "<name>.<tag>-<unix time>" ("bad" for a damaged one) and returns the new path (empty
// when it failed).
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view tag = "bad");

} // namespace Velmora::FileSystem
