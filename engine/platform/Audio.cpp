/*
 * Keeps both volumes and the mute in range and passes changes on. Each setter ends in Store, which
 * writes to the bound preferences, calls the output's hook and then raises onChanged.
 * BindPreferences goes the other way, from the store to the fields, and notifies in the same
 * order.
 */
#include "engine/platform/Audio.h"

#include "engine/platform/Preferences.h"

#include <algorithm>
#include <cmath>

namespace Velmora {
namespace {
float Clamp01(float v) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
float PercentOf(const Preferences& p, const char* key) {
    return static_cast<float>(std::clamp(p.GetInt(key, 100), 0, 100)) / 100.0f;
}
} // namespace

void Audio::SetSoundVolume(float volume) {
    soundVolume_ = Clamp01(volume);
    Store();
}

void Audio::SetMusicVolume(float volume) {
    musicVolume_ = Clamp01(volume);
    Store();
}

void Audio::SetMuted(bool muted) {
    muted_ = muted;
    Store();
}

void Audio::BindPreferences(Preferences& preferences) {
    preferences_ = nullptr; // no writes while reading
    soundVolume_ = PercentOf(preferences, soundVolumeKey);
    musicVolume_ = PercentOf(preferences, musicVolumeKey);
    muted_ = preferences.GetInt(mutedKey, 0) != 0;
    preferences_ = &preferences;
    OnSettingsChanged();
    onChanged.Raise();
}

void Audio::Store() {
    if (preferences_) {
        // Stored as whole percents: 0.126 is written as 13 and reads back as 0.13 at the next
        // bind.
        preferences_->SetInt(soundVolumeKey, static_cast<int>(std::lround(soundVolume_ * 100.0f)));
        preferences_->SetInt(musicVolumeKey, static_cast<int>(std::lround(musicVolume_ * 100.0f)));
        preferences_->SetInt(mutedKey, muted_ ? 1 : 0);
    }
    OnSettingsChanged();
    onChanged.Raise();
}

} // namespace Velmora
