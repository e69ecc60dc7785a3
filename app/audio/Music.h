#pragma once

#include "app/audio/Waves.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace CoffeeShop::AudioOut {

// The background track, sequenced in code: a laid-back loop in F major at 88 BPM (electric-piano chords
// Fmaj7, Dm7, Bbmaj7, C7, two bars each, with a soft bass, a pentatonic tune and a shaker), about 22 s long.
// Peaks stay near 0.2, so it sits under the sounds.
class Music {
public:
    explicit Music(int sampleRate);

    // Adds `frames` mono samples of the track, times `gain`, to `out`, and moves on.
    void Render(float* out, std::size_t frames, float gain);

    static constexpr int stepsPerLoop = 128; // sixteenth notes
    double loopSeconds() const;

private:
    struct Voice {
        float frequency, phase, level, decay, gain, attack;
        Wave wave;
    };
    void Trigger(int step);
    void Note(float frequency, float gain, float seconds, Wave wave);

    float rate_;
    std::uint64_t samplesPerStep_;
    std::uint64_t untilStep_ = 0;
    int step_ = 0;
    std::uint32_t noise_ = 0x9e3779b9u;
    float shaker_ = 0.0f, lastNoise_ = 0.0f;
    std::vector<Voice> voices_;
};

} // namespace CoffeeShop::AudioOut
