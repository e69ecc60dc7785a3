/*
 * Asks the level manager for the next level and hands its background load to the LoadWithBar
 * routine, which drives the bar.
 */
#include "framework/SceneManagement/LevelLoadingScreen.h"

#include "engine/core/GameObject.h"
#include "framework/Managers/LevelManager.h"
#include "framework/Managers/RequiredReference.h"
#include "framework/SceneManagement/LoadingProgress.h"
#include "framework/SceneManagement/SceneLoader.h"

namespace Velmora::SceneManagement {

void LevelLoadingScreen::Start() {
    if (loadOnStart) LoadLevel();
}

void LevelLoadingScreen::LoadLevel() {
    const std::string owner = "LevelLoadingScreen on '" + gameObject().name + "'";
    // The starter runs at once, inside StartRoutine, while this component is surely alive.
    StartRoutine(LoadWithBar(
        [this, owner] {
            // Both references are resolved inside the starter, so an error over an unset one
            // arises in the routine, and the level index is computed only when a load begins.
            const int index =
                Managers::RequiredReference(levelManager, owner, "levelManager").GetUncompletedLevelIndex();
            return Managers::RequiredReference(sceneLoader, owner, "sceneLoader").LoadSceneAsync(index);
        },
        loadingBar, owner, fillAtStart));
}

} // namespace Velmora::SceneManagement
