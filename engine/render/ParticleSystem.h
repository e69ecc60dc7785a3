#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <glm/vec4.hpp>
#include <vector>

namespace Velmora {

// A particle effect reduced to what the game can observe: emission over a duration, particles that live for
// startLifetime, and whether the effect (and its children) is still alive. Runs on scaled game time in
// Update. The front end draws `particleCount()` sparks around the object.
class ParticleSystem final : public Component {
public:
    float duration = 5.0f;      // seconds of one emission cycle
    float startLifetime = 5.0f; // seconds each particle lives
    float emissionRate = 10.0f; // particles per second while emitting
    int burstCount = 0;         // particles emitted at the start of each cycle
    int maxParticles = 1000;
    bool loop = true;
    bool playOnAwake = true; // plays whenever the component becomes enabled on an active object

    ParticleSystem();

    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lifetime unless clear is true.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return ages_.size(); }
    float playbackTime() const { return time_; } // seconds into the current cycle
    // True while emitting or while particles live, of this system or (withChildren) of an active child
    // system.
    bool IsAlive(bool withChildren = true) const;

    // Looks for the front end, which draws each live particle as a small shape flying out of the emitter.
    glm::vec4 startColor{1.0f};
    float startSize = 0.15f;                                            // world units
    float startSpeed = 2.0f;                                            // world units per second
    float particleAge(std::size_t index) const { return ages_[index]; } // seconds since it was emitted

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    std::vector<float> ages_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
};

} // namespace Velmora
