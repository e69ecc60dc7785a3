#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velmora {

class Platform;
class Scene;

// The build's ordered scene list and the one active scene. A scene is a builder function that fills a
// fresh Scene; all its components wake together when the builder returns.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Platform& platform)
        : platform_(platform) {}
    ~SceneManager();

    int AddScene(std::string name, Builder builder); // returns its build index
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

    // One frame of the active scene, then any load it requested, then the preference store's flush.
    void Frame(float dt);
    // The seed of the next scene's random generator.
    void SetSeed(std::uint64_t seed) { seed_ = seed; }

private:
    void LoadNow(int index);
    struct Entry {
        std::string name;
        Builder builder;
    };
    Platform& platform_;
    std::vector<Entry> scenes_;
    std::unique_ptr<Scene> active_;
    int activeIndex_ = -1;
    int pendingIndex_ = -1;
    bool inFrame_ = false;
    bool building_ = false; // a scene is being built and woken
    std::uint64_t seed_ = 1;
};

} // namespace Velmora
