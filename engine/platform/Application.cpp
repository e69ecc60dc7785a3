#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/serialization/AtomicFile.h"

#include <cstdlib>

namespace Velmora {

Application::Application(std::string version, std::filesystem::path persistentDataPath)
    : version_(std::move(version))
    , dataPath_(std::move(persistentDataPath)) {
    if (dataPath_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataPath_, ec);
    // Writes killed midway leave their temporary files behind; the real files are whole either way.
    const auto removed = Serialization::RemoveLeftoverTemporaries(dataPath_);
    if (!removed.empty())
        Log::Info("removed " + std::to_string(removed.size()) +
                  " temporary file(s) of interrupted writes in " + dataPath_.string());
}

std::filesystem::path Application::DefaultDataPath(const std::string& appFolder) {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / appFolder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / appFolder;
    return std::filesystem::current_path() / (appFolder + "-data");
}

} // namespace Velmora
