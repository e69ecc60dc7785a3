#pragma once

#include "app/audio/Mixer.h"
#include "engine/platform/Audio.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace CoffeeShop::AudioOut {

// The game's sound through an SDL audio device (mono float at 44.1 kHz): the one-shots and the music,
// mixed by a Mixer. Where no device opens it says so once and stays silent.
//
// Pace::RealTime mixes whenever the device asks (the window). Pace::Simulation is for runs that go faster
// than real time (screenshots): the run calls Advance with each simulated step, and SDL's disk driver (a
// capture) writes exactly that much, waiting for it when ahead, so the file holds what a player would have
// heard. Real speakers get only the latest second of it, and nobody waits for them at the end.
//
// Nothing sounds before Start (the mixer's clips take a while to make): the window starts it once its first
// frame shows, a Pace::Simulation run with its first Advance.
class SynthAudio final : public Velmora::Audio {
public:
    enum class Pace { RealTime, Simulation };
    static constexpr int sampleRate = 44100;

    explicit SynthAudio(Pace pace = Pace::RealTime);
    ~SynthAudio() override;
    SynthAudio(const SynthAudio&) = delete;
    SynthAudio& operator=(const SynthAudio&) = delete;

    void PlayOneShot(const Velmora::AudioClip& clip, float volume) override;
    // Pace::RealTime: the device stops while the window is in the background, music included.
    void OnApplicationPause(bool paused) override;
    bool isOpen() const { return device_ != 0; }
    // Makes the clips and opens the device (once; a later call does nothing). One-shots played before it
    // are dropped.
    void Start();

    // Pace::Simulation: mixes `seconds` more of the game's sound for the device (ignored otherwise).
    void Advance(float seconds);
    // Pace::Simulation: closes the device; a capture first takes all of it (waiting at most its length plus
    // 2 s), so it ends with the run.
    void Finish();

protected:
    void OnSettingsChanged() override;

private:
    void Close();
    static void Callback(void* user, std::uint8_t* stream, int length);
    void Fill(float* out, std::size_t frames);

    Pace pace_;
    std::uint32_t device_ = 0;
    bool opened_ = false;
    bool audioInit_ = false;
    bool capture_ = false; // the disk driver: every sample is written, none dropped
    double owed_ = 0.0;    // frames of simulated time not yet mixed
    std::mutex mutex_;     // the SDL audio thread mixes
    std::condition_variable ready_;
    bool closing_ = false;
    std::unique_ptr<Mixer> mixer_; // from Start on
    std::deque<float> queued_;     // Pace::Simulation: mixed, not yet played
    std::vector<float> block_;
};

} // namespace CoffeeShop::AudioOut
