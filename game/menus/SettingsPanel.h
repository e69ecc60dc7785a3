#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace Velmora {
class Button;
class GameObject;
class Text;
} // namespace Velmora

class PauseMenu;

// The settings panel: sound and music volume in steps of 10%, screen shake on or off, the number format,
// and "Reset progress", which asks first. Every change is stored at once (the volumes by the Audio, the rest
// by Platform::ChangeSettings).
class SettingsPanel : public Velmora::Component {
public:
    static constexpr int kVolumeStep = 10;

    // All set in the scene.
    Velmora::Ref<PauseMenu> menu; // the panels stack on its pause panel
    Velmora::Ref<Velmora::GameObject> panel, confirmPanel;
    Velmora::Ref<Velmora::Button> openButton, backButton;
    Velmora::Ref<Velmora::Button> soundDown, soundUp, musicDown, musicUp, shakeToggle, formatToggle;
    Velmora::Ref<Velmora::Button> resetButton, confirmYes, confirmNo;
    Velmora::Ref<Velmora::Text> soundText, musicText, shakeText, formatText;

    void Open();
    void ChangeSound(int delta);
    void ChangeMusic(int delta);
    void ToggleShake();
    void ToggleFormat();
    // Moves the save aside as a backup and starts the shop afresh.
    void ResetProgress();

protected:
    void Awake() override;

private:
    void ChangeVolume(int delta, float volume, const std::function<void(float)>& set);
    void Refresh();
};
