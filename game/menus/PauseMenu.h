#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Velmora {
class Button;
class GameObject;
} // namespace Velmora

// The pause panel (Resume, Settings, Quit) and the "Paused" overlay. Panels opened from it (settings, a
// confirmation) stack: only the top one shows, and Back returns to the one below. Escape is Back; with no
// stacked panel it closes the first open panel of closeFirst (front-most first), else opens or closes the
// pause panel. While paused the shop stands still (time scale 0); the overlay also shows while the app is in
// the background.
class PauseMenu : public Velmora::Component {
public:
    Velmora::Ref<Velmora::GameObject> pausePanel;                        // set in the scene
    Velmora::Ref<Velmora::GameObject> overlay;                           // set in the scene: "Paused"
    std::vector<Velmora::Ref<Velmora::GameObject>> closeFirst;           // set in the scene, front-most first
    Velmora::Ref<Velmora::Button> pauseButton, resumeButton, quitButton; // set in the scene

    bool IsPaused() const { return paused_; }
    void Pause();
    void Resume();
    // Shows a panel over the pause panel (hiding what it covers).
    void Push(Velmora::GameObject& panel);
    void Back();
    // Saves (the quit is reported as a pause) and asks the app to close.
    void Quit();

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void ShowOverlay();
    Velmora::GameObject* Top() const;

    std::vector<Velmora::Ref<Velmora::GameObject>> stack_;
    bool paused_ = false;
    bool backgrounded_ = false;
};
