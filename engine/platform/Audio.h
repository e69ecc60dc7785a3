#pragma once

#include "engine/core/Event.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Velmora {

class Preferences;

// A sound by name; the window front end synthesises the clips for the names it knows. `pitch` scales the
// playback rate (a rising run plays one clip at climbing pitches).
struct AudioClip {
    std::string name;
    float pitch = 1.0f;
    explicit operator bool() const { return !name.empty(); }
};

// The platform's sound output with its mixing settings: sound and music volumes in [0, 1] and a mute.
// Once bound to the preference store, the settings are read from it and every change is written back.
class Audio {
public:
    static constexpr const char* soundVolumeKey = "sound_volume"; // percent, 0..100
    static constexpr const char* musicVolumeKey = "music_volume"; // percent, 0..100
    static constexpr const char* mutedKey = "sound_muted";        // 0 or 1

    virtual ~Audio() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // The app went to the background (true) or came back: an output may fall silent meanwhile.
    virtual void OnApplicationPause(bool) {}

    float soundVolume() const { return soundVolume_; }
    float musicVolume() const { return musicVolume_; }
    bool isMuted() const { return muted_; }
    // Values outside [0, 1] (or NaN) are clamped (NaN to 0).
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    void SetMuted(bool muted);

    // Takes the stored settings (out-of-range values clamped) and keeps `preferences` for later changes;
    // the store must outlive this object.
    void BindPreferences(Preferences& preferences);

    // After any of the settings changed, whoever changed it (a panel, the mute key).
    Event<> onChanged;

protected:
    // A setting changed: an output that mixes on another thread copies them here.
    virtual void OnSettingsChanged() {}

private:
    void Store();
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool muted_ = false;
    Preferences* preferences_ = nullptr;
};

// Headless and tests: records what was played (nothing while muted). Keeps the first `capacity` plays, so
// a run of hours stays small; `total` counts them all.
class RecordingAudio final : public Audio {
public:
    struct Played {
        std::string clip;
        float volume;
        float pitch;
    };
    static constexpr std::size_t capacity = 4096;
    void PlayOneShot(const AudioClip& clip, float volume) override {
        if (isMuted()) return;
        ++total;
        if (played.size() < capacity) played.push_back({clip.name, volume, clip.pitch});
    }
    std::vector<Played> played;
    std::size_t total = 0;
};

} // namespace Velmora
