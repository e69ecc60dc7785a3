#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora::Managers {
class LevelManager;
}
namespace Velmora::UI {
class LoadingBar;
}

namespace Velmora::SceneManagement {

class SceneLoader;

// Loads the player's next uncompleted level (as the LevelManager computes it) in the background through the
// SceneLoader and shows the load on a loading bar. A missing reference stops the routine with an error.
class LevelLoadingScreen : public Component {
public:
    Ref<Managers::LevelManager> levelManager;
    Ref<SceneLoader> sceneLoader;
    Ref<UI::LoadingBar> loadingBar;
    bool loadOnStart = false;
    float fillAtStart = 0.0f; // how full the bar is when the load starts; the load fills the rest

    void LoadLevel();

protected:
    void Start() override;
};

} // namespace Velmora::SceneManagement
