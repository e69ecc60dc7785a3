#pragma once

namespace Velmora {
class Platform;
}

namespace CoffeeShop::AudioOut {

// The mute key: flips the mute (kept in preferences) and shows a short "Sound off" / "Sound on" toast.
void ToggleMute(Velmora::Platform& platform);

} // namespace CoffeeShop::AudioOut
