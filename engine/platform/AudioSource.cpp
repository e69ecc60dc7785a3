/*
 * Drops a play when muted, unnamed or without a platform; otherwise multiplies both volumes and
 * forwards it.
 */
#include "engine/platform/AudioSource.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace Velmora {

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    if (mute || !c || !scene().hasPlatform()) return;
    scene().platform().audio().PlayOneShot(c, volume * volumeScale);
}

} // namespace Velmora
