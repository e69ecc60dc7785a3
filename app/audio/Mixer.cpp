/*
 * Turns play requests into voices that read cached clips, then sums those voices and the music
 * into one mono block. Play and SetLevels only change state; Render does the audible work, in the
 * order voices, removal of ended voices, music, mute fade, limiter. Voices hold pointers into the
 * clip cache, so cached clips must stay put while a voice plays.
 */
#include "app/audio/Mixer.h"

#include "app/audio/Clips.h"

#include <algorithm>
#include <cmath>

namespace CoffeeShop::AudioOut {
namespace {
// NaN is tested first because std::clamp would pass it through, and a NaN gain would spoil the
// whole sum.
float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
} // namespace

Mixer::Mixer(int sampleRate, std::uint32_t seed)
    : sampleRate_(std::max(sampleRate, 1))
    , random_(seed == 0 ? 1u : seed)
    , music_(sampleRate_)
    , limiter_(static_cast<std::size_t>(sampleRate_ / 1000) + 1, limit, // 1 ms ahead, a 250 ms release
               1.0f - std::exp(-1.0f / (0.25f * static_cast<float>(sampleRate_)))) {
    // Every known clip is made up front: the first play of each costs nothing on the mixing thread.
    for (std::string_view name : KnownClips())
        Clip(std::string(name));
}

const std::vector<float>& Mixer::Clip(const std::string& name) {
    auto it = clips_.find(name);
    // An unordered_map keeps its elements in place when it rehashes, so the pointers held by
    // voices survive new names.
    if (it == clips_.end()) it = clips_.emplace(name, RenderClip(name, sampleRate_)).first;
    return it->second;
}

void Mixer::Play(const std::string& clip, float volume, float pitch) {
    const float gain = Clamp01(volume);
    // Written as !(pitch > 0) so that a NaN pitch is refused too.
    if (gain == 0.0f || !(pitch > 0.0f) || masterTarget_ == 0.0f) return;
    const float detune = 1.0f + pitchSpread * NextNoise(random_);
    if (voices_.size() >= maxVoices) voices_.erase(voices_.begin());
    voices_.push_back({&Clip(clip), 0.0, static_cast<double>(std::clamp(pitch, 0.25f, 4.0f) * detune), gain});
}

void Mixer::SetLevels(float soundVolume, float musicVolume, bool muted) {
    sound_ = Clamp01(soundVolume);
    musicVolume_ = Clamp01(musicVolume);
    masterTarget_ = muted ? 0.0f : 1.0f;
    if (!rendered_) master_ = masterTarget_;
    if (muted) voices_.clear(); // muted sounds are gone, not delayed
}

void Mixer::Render(float* out, std::size_t frames) {
    rendered_ = true;
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        const float gain = v.gain * sound_;
        for (std::size_t i = 0; i < frames; ++i) {
            const auto at = static_cast<std::size_t>(v.position);
            // Interpolation reads s[at + 1], so a voice ends at its last sample, and an empty clip
            // ends at once.
            if (at + 1 >= s.size()) {
                v.position = static_cast<double>(s.size());
                break;
            }
            const auto frac = static_cast<float>(v.position - static_cast<double>(at));
            out[i] += gain * (s[at] + (s[at + 1] - s[at]) * frac);
            v.position += v.step;
        }
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return v.position + 1.0 >= static_cast<double>(v.samples->size()); });
    // The track keeps time while silent, so unmuting comes back mid-phrase.
    music_.Render(out, frames, 0.5f * musicVolume_);
    // A 20 ms fade for mute, then the limiter.
    const float fade = 1.0f / (0.02f * static_cast<float>(sampleRate_));
    for (std::size_t i = 0; i < frames; ++i) {
        // At 44100 Hz `fade` is 1/882, so a full mute takes 882 samples, even across several
        // blocks.
        master_ += std::clamp(masterTarget_ - master_, -fade, fade);
        out[i] *= master_;
    }
    limiter_.Process(out, frames);
}

} // namespace CoffeeShop::AudioOut
