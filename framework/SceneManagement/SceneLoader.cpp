/*
 * Both loads are passed straight to the platform's scene service, reached through the scene this
 * component belongs to, so no load state is kept here.
 */
#include "framework/SceneManagement/SceneLoader.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace Velmora::SceneManagement {

void SceneLoader::LoadScene(const std::string& sceneName) {
    scene().platform().scenes().LoadScene(sceneName);
}

std::shared_ptr<const SceneLoadOperation> SceneLoader::LoadSceneAsync(int sceneIndex) {
    return scene().platform().scenes().LoadSceneAsync(sceneIndex);
}

} // namespace Velmora::SceneManagement
