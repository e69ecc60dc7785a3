#include "engine/platform/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

#include <utility>

namespace Velmora {

SceneManager::~SceneManager() {
    active_.reset();
}

int SceneManager::AddScene(std::string name, Builder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes_.size()) - 1;
}

int SceneManager::SceneIndexByName(const std::string& name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::activeSceneName() const {
    return activeIndex_ >= 0 ? scenes_[static_cast<std::size_t>(activeIndex_)].name : std::string();
}

bool SceneManager::LoadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        Log::Error("no scene with build index " + std::to_string(index) + " (the build has " +
                   std::to_string(sceneCount()) + ")");
        return false;
    }
    if (inFrame_ || building_)
        pendingIndex_ = index;
    else
        LoadNow(index);
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    const int index = SceneIndexByName(name);
    if (index < 0) {
        Log::Error("no scene named '" + name + "' in the build");
        return false;
    }
    return LoadScene(index);
}

void SceneManager::LoadNow(int index) {
    // A load requested while a scene builds and wakes waits for that to end, so no scene is destroyed under
    // its own builder or Awake; then the latest request is loaded.
    while (index >= 0) {
        active_.reset(); // the old scene's OnDestroy runs before the new scene wakes
        const Entry& entry = scenes_[static_cast<std::size_t>(index)];
        auto scene = std::make_unique<Scene>(&platform_, entry.name, seed_);
        activeIndex_ = index;
        active_ = std::move(scene);
        struct Building {
            bool& flag;
            ~Building() { flag = false; }
        } building{building_ = true};
        {
            auto guard = active_->DeferAwake();
            entry.builder(*active_);
        }
        index = std::exchange(pendingIndex_, -1);
    }
}

void SceneManager::Frame(float dt) {
    if (active_) {
        inFrame_ = true;
        active_->Frame(dt);
        inFrame_ = false;
    }
    if (pendingIndex_ >= 0) {
        const int index = pendingIndex_;
        pendingIndex_ = -1;
        LoadNow(index);
    }
    platform_.preferences().SaveIfDirty();
}

} // namespace Velmora
