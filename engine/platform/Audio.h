#pragma once

#include <string>
#include <vector>

namespace Velmora {

// A sound by name; the window front end synthesises short clips for the names it knows.
struct AudioClip {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

class Audio {
public:
    virtual ~Audio() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    bool muted = false;
};

// Headless and tests: records what was played.
class RecordingAudio final : public Audio {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void PlayOneShot(const AudioClip& clip, float volume) override {
        if (!muted) played.push_back({clip.name, volume});
    }
    std::vector<Played> played;
};

} // namespace Velmora
