#pragma once

#include "engine/platform/SceneLoadOperation.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velmora {

class Platform;
class Scene;

// The build's ordered scene list and the one active scene. A scene is a builder function that fills a
// fresh Scene, or a list of build stages run in order; all its components wake together when the last
// stage returns.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Platform& platform);
    ~SceneManager();

    int AddScene(std::string name, Builder builder); // returns its build index
    // A scene built in stages: a background load runs one stage per frame, a direct load all at once.
    int AddStagedScene(std::string name, std::vector<Builder> stages);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    int SceneIndexByName(const std::string& name) const; // -1 when unknown

    Scene* activeScene() const { return active_.get(); }
    int activeSceneIndex() const { return activeIndex_; }
    std::string activeSceneName() const;

    // Replaces the active scene: at once outside a frame, at the end of the current frame inside one, and
    // after the build when asked while a scene is built or woken (so the caller's scene is never destroyed
    // under it). An unknown index or name is an error that keeps the
    // current scene; returns false then.
    bool LoadScene(int index);
    bool LoadScene(const std::string& name);

    // While the returned guard lives, loads wait for the next Frame() as if asked inside one. The window
    // holds one while it delivers input and draws panels, so a button that loads a scene never destroys
    // the scene that is still running its click.
    class LoadDeferral {
    public:
        explicit LoadDeferral(SceneManager& m)
            : manager_(&m) {
            ++m.deferDepth_;
        }
        LoadDeferral(LoadDeferral&& o) noexcept
            : manager_(std::exchange(o.manager_, nullptr)) {}
        LoadDeferral(const LoadDeferral&) = delete;
        ~LoadDeferral() {
            if (manager_) --manager_->deferDepth_;
        }

    private:
        SceneManager* manager_;
    };
    [[nodiscard]] LoadDeferral DeferLoads() { return LoadDeferral(*this); }

    // Starts a background load: the new scene is built on the main thread, one build stage per Frame()
    // after the active scene's frame; the next Frame() shows it built (progress 0.9: a loading bar is drawn
    // full), and the one after begins by replacing the active scene with it.
    // Loads run one after another in the order they were started. An unknown index or name gives an
    // operation that is already done with an error (reported through Log); the current scene stays. Never
    // null.
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(int index);
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(const std::string& name);
    int backgroundLoadCount() const { return static_cast<int>(loads_.size()); } // started, not yet done

    // A background load built and shown so replaces the active scene, then one frame of the active scene,
    // then any load it requested, then one step of the background load, then the preference store's flush.
    void Frame(float dt);
    // The seed of the next scene's random generator.
    void SetSeed(std::uint64_t seed) { seed_ = seed; }

private:
    struct Entry {
        std::string name;
        std::vector<Builder> stages;
    };
    struct BackgroundLoad;

    void LoadNow(int index);
    void ApplyPendingLoad();
    void StepBackgroundLoad();
    void WakeBuiltLoad();
    std::shared_ptr<const SceneLoadOperation> FailedLoad(int index, std::string name, std::string error);

    Platform& platform_;
    std::vector<Entry> scenes_;
    std::unique_ptr<Scene> active_;
    int activeIndex_ = -1;
    int pendingIndex_ = -1;
    bool inFrame_ = false;
    int deferDepth_ = 0;
    bool building_ = false; // a scene is being built and woken
    std::deque<std::unique_ptr<BackgroundLoad>> loads_;
    std::uint64_t seed_ = 1;
};

} // namespace Velmora
