#pragma once

#include "app/audio/Music.h"
#include "app/audio/PeakLimiter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace CoffeeShop::AudioOut {

// Sums the playing one-shots and the music into mono samples, with separate sound and music volumes, a
// mute that fades, and a peak limiter, so any pile of sounds stays within [-limit, limit] without clipping.
// Not thread-safe: the device guards it.
class Mixer {
public:
    static constexpr float limit = 0.9f;
    static constexpr std::size_t maxVoices = 24; // the oldest sound stops for a new one past this

    explicit Mixer(int sampleRate, std::uint32_t seed = 1);

    // Each play is detuned by up to `pitchSpread` either way (from the seeded generator), so repeats differ.
    void Play(const std::string& clip, float volume, float pitch = 1.0f);
    void SetLevels(float soundVolume, float musicVolume, bool muted);
    void Render(float* out, std::size_t frames);

    float pitchSpread = 0.04f;
    std::size_t voiceCount() const { return voices_.size(); }
    float gainReduction() const { return limiter_.gain(); } // the limiter's, 1 when idle

private:
    struct Voice {
        const std::vector<float>* samples;
        double position, step;
        float gain;
    };
    const std::vector<float>& Clip(const std::string& name);

    int sampleRate_;
    std::uint32_t random_;
    std::unordered_map<std::string, std::vector<float>> clips_;
    std::vector<Voice> voices_;
    Music music_;
    float sound_ = 1.0f, musicVolume_ = 1.0f;
    float master_ = 1.0f, masterTarget_ = 1.0f;
    bool rendered_ = false; // before the first sample a mute takes hold at once: nothing to fade from
    PeakLimiter limiter_;
};

} // namespace CoffeeShop::AudioOut
