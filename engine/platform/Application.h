#pragma once

#include <filesystem>
#include <string>

namespace Velmora {

// The app as the platform sees it: its version string, its writable data folder, the pause state.
class Application {
public:
    Application(std::string version, std::filesystem::path persistentDataPath);

    const std::string& version() const { return version_; }
    // Created at construction, and cleared of temporary files that killed writes left. Saves and preferences
    // live here.
    const std::filesystem::path& persistentDataPath() const { return dataPath_; }

    bool isPaused() const { return paused_; }
    bool quitRequested() const { return quitRequested_; }
    void Quit() { quitRequested_ = true; }

    // $XDG_DATA_HOME/coffee-shop when that is an absolute path, else ~/.local/share/coffee-shop, else
    // ./coffee-shop-data.
    static std::filesystem::path DefaultDataPath(const std::string& appFolder = "coffee-shop");

private:
    friend class Platform;
    std::string version_;
    std::filesystem::path dataPath_;
    bool paused_ = false;
    bool quitRequested_ = false;
};

} // namespace Velmora
