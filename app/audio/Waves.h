#pragma once

#include <cmath>
#include <cstdint>

namespace CoffeeShop::AudioOut {

// Timbres shared by the clips and the music, as functions of a phase in [0, 1). Few harmonics, so high
// notes do not alias.
enum class Wave { Sine, Soft, Bell, Triangle, Buzz };

inline float WaveAt(Wave wave, float phase) {
    constexpr float twoPi = 6.28318530718f;
    const float x = twoPi * phase;
    switch (wave) {
    case Wave::Sine:
        return std::sin(x);
    case Wave::Soft: // a rounded electric-piano tone
        return std::sin(x) + 0.25f * std::sin(2.0f * x) + 0.08f * std::sin(3.0f * x);
    case Wave::Bell:
        return std::sin(x) + 0.3f * std::sin(2.0f * x);
    case Wave::Triangle:
        return std::sin(x) - 0.111f * std::sin(3.0f * x) + 0.04f * std::sin(5.0f * x);
    case Wave::Buzz: // a band-limited saw
        return 0.6f * (std::sin(x) + std::sin(2.0f * x) / 2.0f + std::sin(3.0f * x) / 3.0f +
                       std::sin(4.0f * x) / 4.0f + std::sin(5.0f * x) / 5.0f + std::sin(6.0f * x) / 6.0f);
    }
    return 0.0f;
}

// White noise in [-1, 1) from a 32-bit xorshift state.
inline float NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

} // namespace CoffeeShop::AudioOut
