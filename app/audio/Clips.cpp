/*
 * Synthesises the game's sound effects as mono float samples instead of loading recordings. A clip
 * name selects a recipe of pitched tones and noise bursts, each with its own start time. The
 * renderer sizes one buffer to the part that ends last, adds every part into it and finally clamps
 * the sum. No state is kept between renders.
 */
#include "app/audio/Clips.h"

#include "app/audio/Waves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace CoffeeShop::AudioOut {
namespace {

// Both from and to must be above zero, because the renderer takes the logarithm of their ratio.
struct Tone {
    float start, length;    // seconds
    float from, to;         // Hz, glided exponentially
    float gain;             // peak
    Wave wave = Wave::Bell; // timbre
    float attack = 0.004f;  // seconds
    float curve = 2.0f;     // decay shape: (1 - t)^curve
};

// Noise has no attack: it starts at full gain and fades to nothing over its length.
struct Noise {
    float start, length, gain;
    bool bright = true; // high-passed (a click) or low-passed (a rumble)
};

// Parts may overlap, and their order does not matter for timing since each carries its own start.
struct Recipe {
    std::vector<Tone> tones;
    std::vector<Noise> noises;
};

Recipe RecipeOf(std::string_view name) {
    if (name == "pickup") return {{{0.0f, 0.07f, 740, 1100, 0.45f}}, {}};
    if (name == "drop") return {{{0.0f, 0.09f, 520, 360, 0.5f, Wave::Soft}}, {{0.0f, 0.012f, 0.15f}}};
    if (name == "brew") // a soft bubble: the cup is ready (heard often, so it stays low and round)
        return {{{0.0f, 0.07f, 620, 980, 0.3f, Wave::Sine, 0.003f, 1.5f}}, {}};
    // The second note enters at 0.05 s while the first still sounds until 0.06 s, and the clip
    // ends at 0.05 + 0.22 = 0.27 s.
    if (name == "money") // one coin of a run
        return {{{0.0f, 0.06f, 988, 988, 0.3f}, {0.05f, 0.22f, 1319, 1319, 0.32f, Wave::Bell, 0.002f, 2.5f}},
                {}};
    if (name == "tick")
        return {{{0.0f, 0.03f, 1400, 1250, 0.25f, Wave::Sine, 0.001f}}, {{0.0f, 0.006f, 0.1f}}};
    if (name == "unlock") // a bright arpeggio with a shimmer on top
        return {{{0.0f, 0.16f, 523, 523, 0.35f, Wave::Soft},
                 {0.08f, 0.16f, 659, 659, 0.35f, Wave::Soft},
                 {0.16f, 0.16f, 784, 784, 0.35f, Wave::Soft},
                 {0.24f, 0.55f, 1047, 1047, 0.4f, Wave::Soft, 0.004f, 2.5f},
                 {0.24f, 0.5f, 2093, 2093, 0.08f, Wave::Sine, 0.01f, 2.0f}},
                {{0.24f, 0.3f, 0.03f}}};
    if (name == "hire")
        return {
            {{0.0f, 0.12f, 784, 784, 0.35f, Wave::Triangle}, {0.1f, 0.3f, 1047, 1047, 0.4f, Wave::Triangle}},
            {}};
    if (name == "upgrade")
        return {{{0.0f, 0.18f, 400, 800, 0.2f, Wave::Triangle, 0.01f, 1.0f},
                 {0.12f, 0.1f, 659, 659, 0.3f, Wave::Soft},
                 {0.2f, 0.1f, 831, 831, 0.3f, Wave::Soft},
                 {0.28f, 0.35f, 988, 988, 0.35f, Wave::Soft}},
                {}};
    if (name == "purchase") // the till: a rattle and two bells
        return {{{0.06f, 0.35f, 2093, 2093, 0.3f, Wave::Bell, 0.002f, 2.5f},
                 {0.12f, 0.4f, 2637, 2637, 0.3f, Wave::Bell, 0.002f, 2.5f}},
                {{0.0f, 0.07f, 0.2f}}};
    if (name == "use") return {{{0.0f, 0.08f, 988, 1175, 0.35f}}, {}};
    if (name == "angry") // a grumble
        return {{{0.0f, 0.12f, 330, 290, 0.22f, Wave::Buzz, 0.01f, 1.0f},
                 {0.13f, 0.2f, 290, 220, 0.22f, Wave::Buzz, 0.01f, 1.5f}},
                {}};
    // The engine tone ends at 0.9 s, so the horn notes at 0.95 s and 1.08 s stand clear of it.
    if (name == "car_arrive") // engine rising as it pulls up, then a short double horn
        return {{{0.0f, 0.9f, 55, 85, 0.28f, Wave::Buzz, 0.3f, 1.0f},
                 {0.95f, 0.09f, 440, 440, 0.18f, Wave::Buzz, 0.005f, 0.5f},
                 {1.08f, 0.12f, 440, 440, 0.18f, Wave::Buzz, 0.005f, 0.5f}},
                {{0.0f, 0.9f, 0.05f, false}}};
    if (name == "car_leave") // revs and fades away
        return {{{0.0f, 1.1f, 90, 50, 0.3f, Wave::Buzz, 0.05f, 1.5f}}, {{0.0f, 1.0f, 0.06f, false}}};
    if (name == "click")
        return {{{0.0f, 0.02f, 2000, 1600, 0.2f, Wave::Sine, 0.001f}}, {{0.0f, 0.004f, 0.15f}}};
    // Any name not matched above gets this short falling blip, so a mistyped name is heard and
    // raises no error.
    return {{{0.0f, 0.03f, 1200, 900, 0.2f}}, {}};
}

} // namespace

// Kept by hand beside RecipeOf: a new recipe needs its name added here too. The list is built on
// the first call and the reference stays valid afterwards.
const std::vector<std::string_view>& KnownClips() {
    static const std::vector<std::string_view> names{"pickup", "drop",       "brew",      "money",    "tick",
                                                     "unlock", "hire",       "upgrade",   "purchase", "use",
                                                     "angry",  "car_arrive", "car_leave", "click"};
    return names;
}

std::vector<float> RenderClip(std::string_view name, int sampleRate) {
    const Recipe recipe = RecipeOf(name);
    // At least 1, because the rate is a divisor below.
    const auto rate = static_cast<float>(std::max(sampleRate, 1));
    float length = 0.0f;
    for (const Tone& t : recipe.tones)
        length = std::max(length, t.start + t.length);
    for (const Noise& n : recipe.noises)
        length = std::max(length, n.start + n.length);
    // The extra sample keeps the buffer from being empty even at a very low rate.
    std::vector<float> out(static_cast<std::size_t>(length * rate) + 1, 0.0f);
    for (const Tone& tone : recipe.tones) {
        const auto first = static_cast<std::size_t>(tone.start * rate);
        const auto count = static_cast<std::size_t>(tone.length * rate);
        // Equal times give equal pitch ratios: a glide from 400 to 800 Hz passes about 566 Hz
        // halfway, not 600.
        const float glide = std::log(tone.to / tone.from);
        float phase = 0.0f;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float seconds = static_cast<float>(i) / rate;
            // Phase counts cycles and is accumulated step by step, so the wave stays continuous
            // while the frequency changes.
            phase += tone.from * std::exp(glide * t) / rate;
            // Keeping only the fraction holds phase within one cycle and preserves float precision
            // in long tones.
            phase -= std::floor(phase);
            // The attack ramp and the decay both run from the tone's start, so a slow attack never
            // reaches full gain. With 0.3 s of attack in a 0.9 s tone and curve 1, the envelope
            // peaks at 1 - 1/3, about 0.67. The lower bound on attack avoids dividing by zero.
            const float envelope =
                std::min(1.0f, seconds / std::max(tone.attack, 1e-4f)) * std::pow(1.0f - t, tone.curve);
            out[first + i] += tone.gain * envelope * WaveAt(tone.wave, phase);
        }
    }
    // Set afresh on each call, so no seed carries over from one clip to the next.
    std::uint32_t seed = 0x2545f491u;
    for (const Noise& noise : recipe.noises) {
        const auto first = static_cast<std::size_t>(noise.start * rate);
        const auto count = static_cast<std::size_t>(noise.length * rate);
        float last = 0.0f, low = 0.0f;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float white = NextNoise(seed);
            const float t = static_cast<float>(i) / static_cast<float>(count);
            // A one-pole low-pass: low moves 5% of the way to each new sample. The step is per
            // sample, so the cutoff shifts with the sample rate.
            low += 0.05f * (white - low);
            // The difference between neighbouring samples keeps the fast changes; the smoothed
            // signal is much quieter, hence the factor of 3.
            const float sample = noise.bright ? white - last : low * 3.0f;
            last = white;
            out[first + i] += noise.gain * (1.0f - t) * (1.0f - t) * sample;
        }
    }
    // Overlapping parts are summed unscaled and could exceed full scale.
    for (float& s : out)
        s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

} // namespace CoffeeShop::AudioOut
