#pragma once

#include "engine/core/Component.h"
#include "engine/platform/SceneLoadOperation.h"

#include <memory>
#include <string>

namespace Velmora::SceneManagement {

// Scene loads for scene-bound controls. An unknown name or index is reported by the engine and keeps the
// current scene.
class SceneLoader : public Component {
public:
    std::string mainMenu; // the main-menu scene's name, set in the scene

    void LoadMainMenu() { LoadScene(mainMenu); }
    // Replaces the current scene at once (at the end of the frame when called inside one).
    void LoadScene(const std::string& sceneName);
    // Starts a background load; never null.
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(int sceneIndex);
};

} // namespace Velmora::SceneManagement
