#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Audio.h"

namespace Velmora {

// A scene speaker: plays clips through the platform's audio service.
class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;
    bool mute = false;

    void Play() { PlayOneShot(clip, 1.0f); }
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
};

} // namespace Velmora
