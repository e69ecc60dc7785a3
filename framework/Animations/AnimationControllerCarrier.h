#pragma once

#include "framework/Animations/AnimationController.h"

namespace Velmora::Animations {

// Adds the carrying pose of workers.
class AnimationControllerCarrier : public AnimationController {
public:
    static constexpr const char* carry = "carry";
    int carryHash = 0; // computed at creation

    void ToggleCarrying(bool value) { SetBool(carryHash, value); }

protected:
    void Awake() override;
};

} // namespace Velmora::Animations
