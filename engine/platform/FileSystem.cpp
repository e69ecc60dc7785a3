/*
 * Replaces a file as a whole and renames an unwanted one out of the way, reporting failure through
 * return values.
 */
#include "engine/platform/FileSystem.h"

#include "engine/serialization/AtomicFile.h"

#include <chrono>
#include <cstdint>

namespace Velmora::FileSystem {

std::optional<std::string> WriteAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // The folder's error code is not looked at; only the outcome of the write below is returned.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (auto written = Serialization::WriteFileAtomically(path, {data, bytes.size()}); !written)
        return written.error().message;
    return std::nullopt;
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view tag) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string stem = path.string() + "." + std::string(tag) + "-" + std::to_string(seconds);
    std::filesystem::path target = stem;
    // A second move within the same second finds its name taken: "prefs.json.bad-1700000000" is
    // followed by "prefs.json.bad-1700000000-1", so an earlier copy is not replaced.
    for (int i = 1; std::filesystem::exists(target); ++i)
        target = stem + "-" + std::to_string(i);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    return ec ? std::filesystem::path() : target;
}

} // namespace Velmora::FileSystem
