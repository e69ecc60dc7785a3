#pragma once

#include "engine/platform/Audio.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace CoffeeShop::AudioOut {

// Short synthesised one-shots through SDL audio: no sound files. Clip names map to little tone recipes;
// unknown names play a soft click. Silent (but harmless) when no audio device opens.
class SynthAudio final : public Velmora::Audio {
public:
    SynthAudio();
    ~SynthAudio() override;
    SynthAudio(const SynthAudio&) = delete;
    SynthAudio& operator=(const SynthAudio&) = delete;

    void PlayOneShot(const Velmora::AudioClip& clip, float volume) override;
    bool IsOpen() const { return device_ != 0; }

    // Renders a clip's samples (mono, float, at the output rate). Public for tests.
    static std::vector<float> Render(const std::string& clipName, int sampleRate);

private:
    static void Callback(void* user, std::uint8_t* stream, int length);
    struct Voice {
        const std::vector<float>* samples;
        std::size_t position;
        float volume;
    };
    std::uint32_t device_ = 0;
    int sampleRate_ = 44100;
    std::mutex mutex_; // the SDL audio thread mixes the voices
    std::vector<Voice> voices_;
    std::unordered_map<std::string, std::vector<float>> cache_;
};

} // namespace CoffeeShop::AudioOut
