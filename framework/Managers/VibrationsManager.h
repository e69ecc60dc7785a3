#pragma once

#include "engine/core/Component.h"

namespace Velmora::Managers {

// The scene's single source of light haptics, rate-limited so bursts of requests play once.
class VibrationsManager : public Component {
public:
    float delay = 0.1f;             // seconds of game time between two haptics, at least
    double lastVibrationTime = 0.0; // game time of the last haptic; a fresh scene plays none before `delay`

    void HapticLight();
};

} // namespace Velmora::Managers
