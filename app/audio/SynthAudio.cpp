#include "app/audio/SynthAudio.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace CoffeeShop::AudioOut {
namespace {

struct Note {
    float start, duration, frequency, endFrequency;
};

// A few bright notes per clip; a decaying sine with a touch of its octave.
std::vector<Note> Recipe(const std::string& name) {
    if (name == "pickup") return {{0.0f, 0.07f, 880, 1320}};
    if (name == "drop") return {{0.0f, 0.08f, 660, 440}};
    if (name == "money") return {{0.0f, 0.06f, 1320, 1320}, {0.06f, 0.1f, 1760, 1760}};
    if (name == "unlock") return {{0.0f, 0.1f, 523, 523}, {0.1f, 0.1f, 659, 659}, {0.2f, 0.2f, 784, 784}};
    if (name == "use") return {{0.0f, 0.08f, 988, 1175}};
    if (name == "hire" || name == "upgrade") return {{0.0f, 0.08f, 784, 784}, {0.08f, 0.14f, 1047, 1047}};
    return {{0.0f, 0.03f, 1200, 900}};
}

} // namespace

std::vector<float> SynthAudio::Render(const std::string& clipName, int sampleRate) {
    const std::vector<Note> notes = Recipe(clipName);
    float length = 0.0f;
    for (const Note& n : notes)
        length = std::max(length, n.start + n.duration);
    std::vector<float> out(static_cast<std::size_t>(length * static_cast<float>(sampleRate)) + 1, 0.0f);
    constexpr float twoPi = 6.28318530718f;
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(n.start * static_cast<float>(sampleRate));
        const auto count = static_cast<std::size_t>(n.duration * static_cast<float>(sampleRate));
        float phase = 0.0f;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float f = n.frequency + (n.endFrequency - n.frequency) * t;
            phase += twoPi * f / static_cast<float>(sampleRate);
            const float envelope = std::min(1.0f, t * 40.0f) * std::pow(1.0f - t, 2.0f);
            out[first + i] += 0.25f * envelope * (std::sin(phase) + 0.3f * std::sin(2.0f * phase));
        }
    }
    return out;
}

SynthAudio::SynthAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SynthAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return;
    sampleRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

SynthAudio::~SynthAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SynthAudio::PlayOneShot(const Velmora::AudioClip& clip, float volume) {
    if (muted || device_ == 0 || !clip) return;
    auto it = cache_.find(clip.name);
    if (it == cache_.end()) it = cache_.emplace(clip.name, Render(clip.name, sampleRate_)).first;
    std::lock_guard lock(mutex_);
    if (voices_.size() < 16) voices_.push_back({&it->second, 0, std::clamp(volume, 0.0f, 1.0f)});
}

void SynthAudio::Callback(void* user, std::uint8_t* stream, int length) {
    auto* self = static_cast<SynthAudio*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t frames = static_cast<std::size_t>(length) / sizeof(float);
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(self->mutex_);
    for (Voice& v : self->voices_) {
        for (std::size_t i = 0; i < frames && v.position < v.samples->size(); ++i, ++v.position)
            out[i] += (*v.samples)[v.position] * v.volume;
    }
    std::erase_if(self->voices_, [](const Voice& v) { return v.position >= v.samples->size(); });
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace CoffeeShop::AudioOut
