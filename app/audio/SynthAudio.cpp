#include "app/audio/SynthAudio.h"

#include "app/QuietStderr.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <string_view>

namespace CoffeeShop::AudioOut {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports every failed probe on stderr, also from SDL's device-watching thread; a machine without a
// sound card would print a screenful. Its error handler is swapped for a quiet one.
void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    auto* set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&IgnoreAlsaError);
    // Kept loaded: the handler lives in it.
}

} // namespace

SynthAudio::SynthAudio(Pace pace)
    : pace_(pace) {}

void SynthAudio::Start() {
    if (opened_) return;
    opened_ = true;
    {
        std::lock_guard lock(mutex_);
        mixer_ = std::make_unique<Mixer>(sampleRate);
        mixer_->SetLevels(soundVolume(), musicVolume(), isMuted());
    }
    std::string failure;
    {
        QuietAlsa();
        QuietStderr quiet; // the sound servers' libraries talk while SDL probes them
        // A capture of a run faster than real time is written as fast as the run goes, unless asked
        // otherwise.
        if (pace_ == Pace::Simulation) SDL_setenv("SDL_DISKAUDIODELAY", "0", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            audioInit_ = true;
            SDL_AudioSpec want{};
            want.freq = sampleRate;
            want.format = AUDIO_F32SYS;
            want.channels = 1;
            want.samples = 512;
            want.callback = &SynthAudio::Callback;
            want.userdata = this;
            SDL_AudioSpec have{};
            device_ =
                SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); // SDL converts to what the device takes
            if (device_ == 0) failure = SDL_GetError();
        }
    }
    if (device_ == 0) {
        Velmora::Log::Warning("sound is off: no audio device" +
                              (failure.empty() ? "" : " (" + failure + ")"));
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    capture_ = driver && std::string_view(driver) == "disk";
    SDL_PauseAudioDevice(device_, 0);
}

SynthAudio::~SynthAudio() {
    Close();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SynthAudio::Close() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    ready_.notify_all();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SynthAudio::PlayOneShot(const Velmora::AudioClip& clip, float volume) {
    if (isMuted() || !clip) return;
    std::lock_guard lock(mutex_);
    if (mixer_) mixer_->Play(clip.name, volume, clip.pitch);
}

void SynthAudio::OnApplicationPause(bool paused) {
    if (pace_ == Pace::RealTime && device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SynthAudio::OnSettingsChanged() {
    std::lock_guard lock(mutex_);
    if (mixer_) mixer_->SetLevels(soundVolume(), musicVolume(), isMuted());
}

void SynthAudio::Advance(float seconds) {
    if (pace_ != Pace::Simulation || !(seconds > 0.0f)) return;
    Start();
    if (device_ == 0) return;
    {
        std::lock_guard lock(mutex_);
        owed_ += static_cast<double>(seconds) * sampleRate;
        const auto frames = static_cast<std::size_t>(owed_);
        owed_ -= static_cast<double>(frames);
        block_.resize(frames);
        mixer_->Render(block_.data(), frames);
        queued_.insert(queued_.end(), block_.begin(), block_.end());
        // Speakers cannot keep up with a run many times faster than real time: they hear its latest second.
        const std::size_t keep = static_cast<std::size_t>(sampleRate);
        if (!capture_ && queued_.size() > keep)
            queued_.erase(queued_.begin(),
                          queued_.begin() + static_cast<std::ptrdiff_t>(queued_.size() - keep));
    }
    ready_.notify_all();
}

void SynthAudio::Finish() {
    if (pace_ != Pace::Simulation || device_ == 0) return;
    if (capture_) {
        std::unique_lock lock(mutex_);
        const double backlog = static_cast<double>(queued_.size()) / sampleRate;
        const auto limit = std::chrono::milliseconds(static_cast<long>(backlog * 1000.0) + 2000);
        ready_.wait_for(lock, limit, [this] { return queued_.empty(); });
    }
    Close();
}

void SynthAudio::Fill(float* out, std::size_t frames) {
    std::unique_lock lock(mutex_);
    if (pace_ == Pace::RealTime) {
        mixer_->Render(out, frames);
        return;
    }
    // Ahead of the game: wait for its next steps rather than play a gap.
    ready_.wait_for(lock, std::chrono::milliseconds(500),
                    [&] { return closing_ || queued_.size() >= frames; });
    const std::size_t have = std::min(frames, queued_.size());
    std::copy_n(queued_.begin(), have, out);
    std::fill(out + have, out + frames, 0.0f);
    queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(have));
    if (queued_.empty()) {
        lock.unlock();
        ready_.notify_all(); // Drain
    }
}

void SynthAudio::Callback(void* user, std::uint8_t* stream, int length) {
    static_cast<SynthAudio*>(user)->Fill(reinterpret_cast<float*>(stream),
                                         static_cast<std::size_t>(length) / sizeof(float));
}

} // namespace CoffeeShop::AudioOut
