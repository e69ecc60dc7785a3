/*
 * Starts a background load of the configured scene index and leaves the progress display to the
 * LoadWithBar routine.
 */
#include "framework/SceneManagement/LevelLoader.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/SceneManagement/LoadingProgress.h"

namespace Velmora::SceneManagement {

void LevelLoader::Start() {
    if (loadOnStart) LoadLevel();
}

void LevelLoader::LoadLevel() {
    SceneManager& scenes = scene().platform().scenes();
    // Copied so the starter depends on the scene manager alone and not on this component.
    const int index = gameSceneIndex;
    StartRoutine(LoadWithBar([&scenes, index] { return scenes.LoadSceneAsync(index); }, loadingBar,
                             "LevelLoader on '" + gameObject().name + "'"));
}

} // namespace Velmora::SceneManagement
