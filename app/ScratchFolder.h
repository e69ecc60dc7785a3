#pragma once

#include <filesystem>

namespace CoffeeShop {

// A fresh folder under the system's temporary directory, removed when the object goes: where a run that is
// not the player's (headless, screenshot, demo) keeps its save and preferences when no --data-dir is given,
// so it never plays on, or over, the player's progress.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made (the caller refuses to run rather than fall back on the player's).
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace CoffeeShop
