#include "engine/platform/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

#include <exception>
#include <memory>
#include <utility>

namespace Velmora {

// A scene under construction in the background. Its components' Awake is held back until it becomes the
// active scene; a scene that is dropped instead is destroyed without ever waking, so the guard that holds
// Awake back must not run its release (the union keeps it from being destroyed implicitly).
struct SceneManager::BackgroundLoad {
    std::shared_ptr<SceneLoadOperation> operation;
    std::unique_ptr<Scene> scene; // created by the first step
    std::size_t nextStage = 0;
    bool shownBuilt = false; // a whole frame has run with the load built: a loading bar was drawn full
    union Hold {
        Scene::AwakeGuard guard;
        Hold() {}
        ~Hold() {}
    } hold;
    bool holding = false;

    void Begin(std::unique_ptr<Scene> fresh) {
        scene = std::move(fresh);
        std::construct_at(&hold.guard, scene->DeferAwake());
        holding = true;
    }
    // Wakes every component built so far, in creation order.
    void Wake() {
        if (std::exchange(holding, false)) std::destroy_at(&hold.guard);
    }
    // The scene goes without waking: its guard is simply forgotten (it owns nothing but the pointer).
    void Drop() {
        holding = false;
        scene.reset();
    }
    ~BackgroundLoad() { Drop(); }
};

SceneManager::SceneManager(Platform& platform)
    : platform_(platform) {}

SceneManager::~SceneManager() {
    for (auto& load : loads_) {
        load->Drop();
        load->operation->Fail("the scene manager closed before '" + load->operation->sceneName() +
                              "' finished loading");
    }
    loads_.clear();
    active_.reset();
}

int SceneManager::AddScene(std::string name, Builder builder) {
    std::vector<Builder> stages;
    stages.push_back(std::move(builder));
    return AddStagedScene(std::move(name), std::move(stages));
}

int SceneManager::AddStagedScene(std::string name, std::vector<Builder> stages) {
    scenes_.push_back({std::move(name), std::move(stages)});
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

namespace {
std::string NoSuchIndex(int index, int count) {
    return "no scene with build index " + std::to_string(index) + " (the build has " + std::to_string(count) +
           ")";
}
} // namespace

bool SceneManager::LoadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        Log::Error(NoSuchIndex(index, sceneCount()));
        return false;
    }
    if (inFrame_ || building_ || deferDepth_ > 0)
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

std::shared_ptr<const SceneLoadOperation> SceneManager::FailedLoad(int index, std::string name,
                                                                   std::string error) {
    Log::Error(error);
    auto operation = std::make_shared<SceneLoadOperation>(index, std::move(name));
    operation->Fail(std::move(error));
    return operation;
}

std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(int index) {
    if (index < 0 || index >= sceneCount()) return FailedLoad(index, "", NoSuchIndex(index, sceneCount()));
    auto load = std::make_unique<BackgroundLoad>();
    load->operation =
        std::make_shared<SceneLoadOperation>(index, scenes_[static_cast<std::size_t>(index)].name);
    std::shared_ptr<const SceneLoadOperation> operation = load->operation;
    loads_.push_back(std::move(load));
    return operation;
}

std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    const int index = SceneIndexByName(name);
    if (index < 0) return FailedLoad(-1, name, "no scene named '" + name + "' in the build");
    return LoadSceneAsync(index);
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
            for (const Builder& stage : entry.stages)
                stage(*active_);
        }
        index = std::exchange(pendingIndex_, -1);
    }
}

void SceneManager::ApplyPendingLoad() {
    if (pendingIndex_ < 0) return;
    LoadNow(std::exchange(pendingIndex_, -1));
}

void SceneManager::StepBackgroundLoad() {
    if (loads_.empty()) return;
    BackgroundLoad& load = *loads_.front();
    SceneLoadOperation& operation = *load.operation;
    const Entry& entry = scenes_[static_cast<std::size_t>(operation.sceneIndex())];
    if (!load.scene) load.Begin(std::make_unique<Scene>(&platform_, entry.name, seed_));

    if (load.nextStage < entry.stages.size()) {
        // Loads requested by a build stage wait for the end of this step, as inside a frame.
        inFrame_ = true;
        try {
            entry.stages[load.nextStage](*load.scene);
        } catch (const std::exception& e) {
            inFrame_ = false;
            load.Drop();
            operation.Fail("loading scene '" + entry.name + "' failed: " + e.what());
            Log::Error(operation.error());
            loads_.pop_front();
            return;
        }
        inFrame_ = false;
        ++load.nextStage;
        // Exactly 0.9 once built: pollers compare progress / 0.9 with 1.
        operation.progress_ =
            load.nextStage == entry.stages.size()
                ? 0.9f
                : 0.9f * static_cast<float>(load.nextStage) / static_cast<float>(entry.stages.size());
        return;
    }
    load.shownBuilt = true;
}

void SceneManager::WakeBuiltLoad() {
    if (loads_.empty() || !loads_.front()->shownBuilt) return;
    SceneLoadOperation& operation = *loads_.front()->operation;
    // The new scene replaces the active one and wakes, like a direct load.
    std::unique_ptr<BackgroundLoad> done = std::move(loads_.front());
    loads_.pop_front();
    active_.reset();
    activeIndex_ = operation.sceneIndex();
    active_ = std::move(done->scene);
    {
        struct Building {
            bool& flag;
            ~Building() { flag = false; }
        } building{building_ = true};
        done->Wake();
    }
    operation.Finish();
}

void SceneManager::Frame(float dt) {
    ApplyPendingLoad(); // one asked for between frames, under DeferLoads
    WakeBuiltLoad();
    ApplyPendingLoad(); // one its Awake asked for
    if (active_) {
        inFrame_ = true;
        active_->Frame(dt);
        inFrame_ = false;
    }
    ApplyPendingLoad();
    StepBackgroundLoad();
    ApplyPendingLoad();
    platform_.preferences().SaveIfDirty();
}

} // namespace Velmora
