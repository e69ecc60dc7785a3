#pragma once

#include <cstdint>

namespace Velmora {

// The scene's clock. Frame times are seconds of game time (scaled by timeScale); nothing here reads wall
// time: the loop (or a test) hands each frame its delta.
struct Time {
    float deltaTime = 0.0f;         // this frame's scaled delta; the fixed step while FixedUpdate runs
    float unscaledDeltaTime = 0.0f; // this frame's delta before timeScale
    float fixedDeltaTime = 0.02f;   // the physics step
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f; // caps the fixed steps one long frame may run
    double time = 0.0;                    // game time since the scene loaded
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    // Game time in seconds since the scene was loaded (scenes own their clocks, so this is `time`).
    float timeSinceLevelLoad() const { return static_cast<float>(time); }
    float now() const { return static_cast<float>(time); }
};

} // namespace Velmora
