#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora::UI {
class LoadingBar;
}

namespace Velmora::SceneManagement {

// Loads a fixed scene index in the background and shows the load on a loading bar. Each LoadLevel starts
// another load and another routine; the routines end with the loading scene.
class LevelLoader : public Component {
public:
    int gameSceneIndex = 0;
    Ref<UI::LoadingBar> loadingBar;
    bool loadOnStart = false;

    void LoadLevel();

protected:
    void Start() override;
};

} // namespace Velmora::SceneManagement
