#pragma once

#include "engine/platform/Haptics.h"

#include <algorithm>

namespace CoffeeShop {

// The window's stand-in for a phone's haptic engine: every light impact starts a small screen shake that
// dies away within a tenth of a second.
class ShakeHaptics final : public Velmora::Haptics {
public:
    static constexpr float kAmount = 0.04f; // world units
    void PlayLightImpact() override { amount_ = kAmount; }
    // This frame's shake; decays by dt seconds.
    float Take(float dt) {
        const float now = amount_;
        amount_ = std::max(0.0f, amount_ - kAmount * dt * 10.0f);
        return now;
    }

private:
    float amount_ = 0.0f;
};

} // namespace CoffeeShop
