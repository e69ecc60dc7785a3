/*
 * A step sequencer feeding a bank of decaying oscillators. Render counts samples down to the next
 * sixteenth note; at zero it calls Trigger, which reads the chord and tune tables and adds voices
 * through Note. Each voice then fades by itself until a later Trigger drops it. The step counter
 * wraps at stepsPerLoop, so the tables repeat and ringing notes carry over the seam.
 */
#include "app/audio/Music.h"

#include <algorithm>
#include <cmath>

namespace CoffeeShop::AudioOut {
namespace {

constexpr float kBpm = 88.0f;

// Twelve notes make an octave: note 57 gives 440 * 2^(-12/12) = 220 Hz.
float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

struct Chord {
    int root;     // bass note
    int tones[4]; // voicing around middle C
};
// Two bars each.
constexpr Chord kChords[4] = {
    {41, {57, 60, 64, 65}}, // Fmaj7
    {38, {57, 60, 62, 65}}, // Dm7
    {46, {57, 58, 62, 65}}, // Bbmaj7
    {36, {58, 60, 64, 67}}, // C7
};

// The tune, one row per bar: digits index the F pentatonic from F4, '.' rests.
constexpr int kScale[8] = {65, 67, 69, 72, 74, 77, 79, 81};
constexpr const char* kTune[8] = {
    "5.....4.3...2...", "....3.2.0.......", "4.....3.2...1...", "....2.1.0.......",
    "3.....2.3...5...", "....4.3.2.......", "6.....5.4...3...", "....4.....2.1...",
};

} // namespace

Music::Music(int sampleRate)
    : rate_(static_cast<float>(std::max(sampleRate, 1)))
    , samplesPerStep_(static_cast<std::uint64_t>(rate_ * 60.0f / kBpm / 4.0f)) {
    voices_.reserve(32);
}

// Uses the step length already cut to whole samples: at 44100 Hz 7517.05 becomes 7517, so the loop
// lasts 7517 * 128 / 44100 = 21.82 s.
double Music::loopSeconds() const {
    return static_cast<double>(samplesPerStep_) * stepsPerLoop / rate_;
}

void Music::Note(float frequency, float gain, float seconds, Wave wave) {
    // Level falls by 60 dB over `seconds`.
    const float decay = std::exp(std::log(0.001f) / (seconds * rate_));
    voices_.push_back({frequency, 0.0f, 1.0f, decay, gain, 0.0f, wave});
}

void Music::Trigger(int step) {
    // A level of 1e-4 comes after 4/3 of a note's `seconds`, well past hearing, so the cut makes
    // no click.
    std::erase_if(voices_, [](const Voice& v) { return v.level < 1e-4f; });
    const int bar = step / 16;
    const int inBar = step % 16;
    // Step 37 is bar 2, position 5, and so plays over chord 1.
    const Chord& chord = kChords[bar / 2];
    if (inBar == 0 || inBar == 6 || inBar == 10)
        for (int tone : chord.tones)
            Note(Midi(tone), inBar == 0 ? 0.05f : 0.035f, 1.6f, Wave::Soft);
    if (inBar == 0) Note(Midi(chord.root), 0.11f, 0.9f, Wave::Triangle);
    if (inBar == 8) Note(Midi(chord.root + 7), 0.09f, 0.7f, Wave::Triangle);
    if (inBar == 14) Note(Midi(chord.root + 12), 0.07f, 0.4f, Wave::Triangle);
    const char degree = kTune[bar][inBar];
    if (degree >= '0' && degree <= '7') Note(Midi(kScale[degree - '0']), 0.06f, 1.0f, Wave::Bell);
    // The shaker is a single level, set here and left to fall in Render, not a voice.
    if (inBar % 2 == 0) shaker_ = inBar % 4 == 2 ? 1.0f : 0.55f; // off-beats lead
}

void Music::Render(float* out, std::size_t frames, float gain) {
    const float attackStep = 1.0f / (0.006f * rate_);
    const float shakerFall = std::exp(std::log(0.001f) / (0.04f * rate_));
    for (std::size_t i = 0; i < frames; ++i) {
        if (untilStep_ == 0) {
            Trigger(step_);
            step_ = (step_ + 1) % stepsPerLoop;
            untilStep_ = samplesPerStep_;
        }
        --untilStep_;
        float sum = 0.0f;
        for (Voice& v : voices_) {
            v.phase += v.frequency / rate_;
            v.phase -= std::floor(v.phase);
            v.attack = std::min(1.0f, v.attack + attackStep);
            sum += v.gain * v.level * v.attack * WaveAt(v.wave, v.phase);
            v.level *= v.decay;
        }
        const float white = NextNoise(noise_);
        // The difference of neighbouring noise samples removes the low end and leaves a bright
        // hiss.
        sum += 0.012f * shaker_ * (white - lastNoise_);
        lastNoise_ = white;
        shaker_ *= shakerFall;
        out[i] += gain * sum;
    }
}

} // namespace CoffeeShop::AudioOut
