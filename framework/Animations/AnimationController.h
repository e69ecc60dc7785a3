#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace Velmora::Animations {

// The animator wrapper of every character: drives the locomotion value and keeps bool and trigger sets
// from repeating. Expects an Animator on its object or among its children; without one every call throws
// (the engine reports it).
class AnimationController : public Component {
public:
    std::string forward = "forward"; // the locomotion float parameter
    float animationDamping = 0.5f;   // seconds
    // Read-only outside: hashes of the last bool really changed and the last trigger really fired.
    int lastBool = -1;
    int lastTrigger = -1;
    int forwardHash = 0; // computed at creation

    // Locomotion = min(|input|, 1), damped with this frame's time. input is a stick deflection or a
    // velocity in world units per second.
    void UpdateLocomotion(const glm::vec3& input);
    void OverrideController(std::shared_ptr<const AnimatorOverrideController> overrideController);
    void SetBool(int hash, bool value);
    // Firing the trigger fired last does nothing; lastTrigger is never reset.
    void SetTrigger(int hash);

protected:
    // Subclasses extend it and call this first.
    void Awake() override;
    Velmora::Animator& RequireAnimator() const;

    Ref<Velmora::Animator> animator;
};

} // namespace Velmora::Animations
