#pragma once

#include <string_view>
#include <vector>

namespace CoffeeShop::AudioOut {

// The game's one-shot sounds, made from a few tones and noise bursts: no sound files. Known names:
// pickup, drop, brew, money, tick, unlock, hire, upgrade, purchase, use, angry, car_arrive, car_leave,
// click. Any other name gives a soft click.
std::vector<float> RenderClip(std::string_view name, int sampleRate); // mono, in [-1, 1]

// Every name RenderClip knows.
const std::vector<std::string_view>& KnownClips();

} // namespace CoffeeShop::AudioOut
