#pragma once

#include <string>

namespace Velmora {

// One background scene load, shared between the SceneManager that runs it and whoever polls it. Progress
// runs from 0 to 0.9 while the scene's build stages run (one stage per frame), and reaches 1 when the new
// scene has replaced the current one; done is then true. A load that fails (unknown scene, a build stage
// that throws, the scene manager going away first) is done at once with an error, and the current scene
// stays. A load is therefore always done after at most (build stages + 2) frames.
class SceneLoadOperation {
public:
    SceneLoadOperation(int sceneIndex, std::string sceneName)
        : sceneIndex_(sceneIndex)
        , sceneName_(std::move(sceneName)) {}

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; } // empty unless failed
    int sceneIndex() const { return sceneIndex_; }      // -1 for an unknown name
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    void Fail(std::string error) {
        error_ = std::move(error);
        done_ = true;
    }
    void Finish() {
        progress_ = 1.0f;
        done_ = true;
    }

    int sceneIndex_;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

} // namespace Velmora
