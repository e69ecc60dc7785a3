/*
 * Flips the platform's mute, then reads the state back so the toast tells what took hold.
 */
#include "app/audio/MuteToggle.h"

#include "engine/platform/Platform.h"

namespace CoffeeShop::AudioOut {

void ToggleMute(Velmora::Platform& platform) {
    Velmora::Audio& audio = platform.audio();
    audio.SetMuted(!audio.isMuted());
    platform.notices().Toast(audio.isMuted() ? "Sound off" : "Sound on", 1.5f);
}

} // namespace CoffeeShop::AudioOut
