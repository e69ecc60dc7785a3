#pragma once

#include "engine/serialization/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Velmora::Serialization {

struct AtomicWriteOptions {
    bool flushToDisk =
        true; // fsync the file and its folder; off only where the disk's cost is measured apart
    // Test hook: the write fails after this many bytes, as a full disk or a crash would.
    std::size_t failAfterBytes = static_cast<std::size_t>(-1);
};

// Replaces `path` with `bytes` so that a reader sees either the old content or the new one, never a part:
// writes a temporary file in the same folder, flushes it, renames it over `path`. On failure the old file is
// untouched and the temporary file is removed.
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           const AtomicWriteOptions& options = {});

// Removes the temporary files that writes killed midway left in `folder` ("<name>.tmp-<pid>-<n>"), except
// those of processes still running, which may be writing now. Returns the paths it removed.
std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// The whole of a regular file of at most `limit` bytes; an error reads "<path>: <reason>". A device, pipe or
// directory is refused before anything is read from it (reading /dev/zero never ends), and so is a file above
// the limit.
inline constexpr std::size_t kMaxReadBytes = 64u << 20; // the decoder's input limit
Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                std::size_t limit = kMaxReadBytes);

} // namespace Velmora::Serialization
