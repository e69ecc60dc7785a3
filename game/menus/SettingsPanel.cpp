/*
 * Wires the settings buttons to actions and shows the current values in the labels. The values
 * live in the platform's settings and Audio, not here: an action changes them there, and the
 * change events lead back to Refresh, which rewrites the labels. The settings and confirmation
 * panels open and close through the PauseMenu's stack. ResetProgress leaves this flow by moving
 * the save aside and loading the current scene again.
 */
#include "game/menus/SettingsPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Saving/SavingSystem.h"
#include "framework/Saving/SavingWrapper.h"
#include "game/menus/PauseMenu.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// A button not set in the scene is skipped, so a panel may leave some of them out.
void OnClick(Velmora::Component& owner, const Velmora::Ref<Velmora::Button>& button, auto action) {
    if (auto* b = button.Get()) owner.Listen(b->onClick, action);
}
std::string Percent(float volume) {
    // Rounded, not cut off: a float product can land just under the whole percent, and a plain
    // cast would then show one less.
    return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
}
} // namespace

void SettingsPanel::Awake() {
    OnClick(*this, openButton, [this] { Open(); });
    OnClick(*this, soundDown, [this] { ChangeSound(-kVolumeStep); });
    OnClick(*this, soundUp, [this] { ChangeSound(kVolumeStep); });
    OnClick(*this, musicDown, [this] { ChangeMusic(-kVolumeStep); });
    OnClick(*this, musicUp, [this] { ChangeMusic(kVolumeStep); });
    OnClick(*this, shakeToggle, [this] { ToggleShake(); });
    OnClick(*this, formatToggle, [this] { ToggleFormat(); });
    OnClick(*this, resetButton, [this] {
        // Only asks: the confirmation goes on top of the settings panel, and nothing is reset
        // until confirmYes is clicked. confirmNo goes Back to the settings.
        if (auto* m = menu.Get(); m && confirmPanel) m->Push(*confirmPanel.Get());
    });
    const auto back = [this] {
        if (auto* m = menu.Get()) m->Back();
    };
    OnClick(*this, confirmNo, back);
    OnClick(*this, backButton, back);
    OnClick(*this, confirmYes, [this] { ResetProgress(); });
    Listen(scene().platform().onSettingsChanged, [this] { Refresh(); });
    Listen(scene().platform().audio().onChanged, [this] { Refresh(); }); // the mute key, say
    // Fills the labels once at creation, since the events above report only later changes.
    Refresh();
}

void SettingsPanel::Open() {
    Refresh();
    if (auto* m = menu.Get(); m && panel) m->Push(*panel.Get());
}

// Volumes move in whole steps of the percent the player sees.
namespace {
// Counting in whole percents keeps float error from building up over many clicks. From 0.95, a
// step of +10 gives 105, clamped to 100 and returned as 1.0; the next step down then gives 0.9.
float Stepped(float volume, int delta) {
    const int percent = static_cast<int>(std::lround(volume * 100.0f)) + delta;
    return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}
} // namespace

void SettingsPanel::ChangeSound(int delta) {
    Velmora::Audio& audio = scene().platform().audio();
    ChangeVolume(delta, audio.soundVolume(), [&audio](float v) { audio.SetSoundVolume(v); });
}

void SettingsPanel::ChangeMusic(int delta) {
    Velmora::Audio& audio = scene().platform().audio();
    ChangeVolume(delta, audio.musicVolume(), [&audio](float v) { audio.SetMusicVolume(v); });
}

// The shared step for both volumes; `set` decides which one changes. Muting covers both, so
// raising the music also brings the sound back, while lowering either leaves the mute as it is. At
// 100% a step up keeps the volume but still unmutes.
void SettingsPanel::ChangeVolume(int delta, float volume, const std::function<void(float)>& set) {
    set(Stepped(volume, delta));
    // Turning a volume up means the player wants to hear it.
    if (delta > 0) scene().platform().audio().SetMuted(false);
}

void SettingsPanel::ToggleShake() {
    // A copy with one field changed goes back as a whole, so the other settings keep their values.
    Velmora::PlayerSettings s = scene().platform().settings();
    s.screenShake = !s.screenShake;
    scene().platform().ChangeSettings(s);
}

void SettingsPanel::ToggleFormat() {
    using Format = Velmora::PlayerSettings::NumberFormat;
    Velmora::PlayerSettings s = scene().platform().settings();
    s.numberFormat = s.numberFormat == Format::Short ? Format::Full : Format::Short;
    scene().platform().ChangeSettings(s);
}

void SettingsPanel::Refresh() {
    const Velmora::PlayerSettings& s = scene().platform().settings();
    const Velmora::Audio& audio = scene().platform().audio();
    // Muting hides the number but not the stored volume: muted at 50%, one step up shows 60%.
    if (auto* t = soundText.Get()) t->text = audio.isMuted() ? "Muted" : Percent(audio.soundVolume());
    if (auto* t = musicText.Get()) t->text = audio.isMuted() ? "Muted" : Percent(audio.musicVolume());
    if (auto* t = shakeText.Get()) t->text = s.screenShake ? "On" : "Off";
    if (auto* t = formatText.Get())
        t->text = s.numberFormat == Velmora::PlayerSettings::NumberFormat::Short ? "1.2K" : "1,234";
}

// The order matters: finish pending writes, move the save, stop further saving, then load the
// scene. The early returns come before saving is disabled, so after a failed move the running shop
// goes on saving as before.
void SettingsPanel::ResetProgress() {
    Velmora::Platform& platform = scene().platform();
    auto* saving = scene().FindObjectOfType<Velmora::Saving::SavingSystem>(true);
    if (!saving) return;
    saving->WaitForWrites(); // a write landing after the move would bring the old shop back
    const std::filesystem::path save =
        saving->GetPathFromSaveFile(Velmora::Saving::SavingWrapper::defaultSaveFile);
    // With no save file there is nothing to keep, and the restart goes ahead without a backup or a
    // toast.
    if (std::filesystem::exists(save)) {
        const std::filesystem::path kept = Velmora::FileSystem::MoveAside(save, "backup");
        if (kept.empty()) {
            // Starting over on top of a save we could not keep would lose it: stay.
            Velmora::Log::Error("reset: cannot move " + save.string() + " aside; nothing was reset");
            platform.notices().Show("Progress was not reset: the save could not be kept as a backup.");
            return;
        }
        Velmora::Log::Info("reset: the old save is kept as " + kept.string());
        platform.notices().Toast("Progress reset. The old save is kept as " + kept.filename().string() + ".");
    }
    // Nothing of the old shop may be written over the fresh start before the scene goes.
    if (auto* wrapper = scene().FindObjectOfType<Velmora::Saving::SavingWrapper>(true))
        wrapper->SetEnabled(false);
    // Resume is not called on this path, so the zero time scale set by Pause has to be undone
    // here.
    scene().time.timeScale = 1.0f;
    // At the next frame: this runs inside a click on a button of the scene that goes.
    auto later = platform.scenes().DeferLoads();
    platform.scenes().LoadScene(scene().name());
}
