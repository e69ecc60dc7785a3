#include "engine/platform/Application.h"

#include <cstdlib>

namespace Velmora {

Application::Application(std::string version, std::filesystem::path persistentDataPath)
    : version_(std::move(version))
    , dataPath_(std::move(persistentDataPath)) {
    std::error_code ec;
    if (!dataPath_.empty()) std::filesystem::create_directories(dataPath_, ec);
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
