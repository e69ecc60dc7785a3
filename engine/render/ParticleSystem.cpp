/*
 * Simulates an effect as a list of particle ages and a clock for the emission cycle. Play starts
 * the cycle with a burst, Update ages and removes particles before adding new ones, and Stop or
 * Clear end it early. Emitting and playing are separate states: a system that has stopped emitting
 * keeps playing until its last particle expires.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Velmora {

ParticleSystem::ParticleSystem() {
    RequestHooks(HookUpdate);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // A deactivated effect keeps nothing alive.
    Stop(false, true);
}

void ParticleSystem::Play(bool withChildren) {
    // While already emitting, a second Play neither restarts the cycle nor repeats the burst.
    if (!emitting_) {
        playing_ = true;
        emitting_ = true;
        time_ = 0.0f;
        emitCarry_ = 0.0f;
        Emit(burstCount);
    }
    if (withChildren)
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    emitting_ = false;
    if (clear) ages_.clear();
    playing_ = !ages_.empty();
    if (withChildren)
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    ages_.clear();
    if (!emitting_) playing_ = false;
    if (withChildren)
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Clear(false);
}

void ParticleSystem::Emit(int count) {
    // Particles beyond maxParticles are dropped, not postponed.
    const int room = std::max(0, maxParticles - static_cast<int>(ages_.size()));
    ages_.insert(ages_.end(), static_cast<std::size_t>(std::min(count, room)), 0.0f);
}

void ParticleSystem::Update() {
    if (!playing_) return;
    const float dt = time().deltaTime;
    for (float& age : ages_)
        age += dt;
    std::erase_if(ages_, [&](float age) { return age >= startLifetime; });
    if (emitting_) {
        time_ += dt;
        float emitTime = dt;
        if (time_ >= duration) {
            if (loop && duration > 0.0f) {
                // Keeps the overshoot, so cycles don't drift: 5.2 s of a 5 s cycle continues at
                // 0.2.
                time_ = std::fmod(time_, duration);
                Emit(burstCount);
            } else {
                // Only the part of the frame before the end emits: going from 4.9 to 5.2 with a
                // duration of 5 leaves 0.1 of 0.3 s.
                emitTime -= time_ - duration;
                time_ = duration;
                emitting_ = false;
            }
        }
        emitCarry_ += emissionRate * std::max(0.0f, emitTime);
        // The fraction is carried over, otherwise high frame rates would emit nothing: 10 per
        // second at 0.016 s adds 0.16 a frame, so the seventh frame emits one and keeps 0.12.
        const float whole = std::floor(emitCarry_);
        emitCarry_ -= whole;
        Emit(static_cast<int>(whole));
    }
    if (!emitting_ && ages_.empty()) playing_ = false;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (emitting_ || !ages_.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>())
        if (child != this && child->IsAlive(false)) return true;
    return false;
}

} // namespace Velmora
