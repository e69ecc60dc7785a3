#pragma once

#include "framework/Animations/AnimationController.h"

namespace Velmora::Animations {

// Adds the sitting pose of customers.
class AnimationControllerCustomer : public AnimationController {
public:
    static constexpr const char* sitting = "sitting";
    int sittingHash = 0; // computed at creation

    void ToggleSitting(bool value) { SetBool(sittingHash, value); }

protected:
    void Awake() override;
};

} // namespace Velmora::Animations
