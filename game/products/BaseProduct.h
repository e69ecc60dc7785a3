#pragma once

#include "engine/core/Component.h"
#include "engine/tweens/Tween.h"
#include "game/products/ProductTypeEnum.h"

#include <glm/vec3.hpp>

namespace Velmora {
class Transform;
}

// One carryable item and the motions by which it travels between holders. Each travelling motion (jump,
// move) makes the item a child of the holder it goes to at once, so a holder's children are the items it
// holds. Motions return the tween; the caller may give it a completion action of its own (the motion keeps
// that slot free). Durations are seconds of game time; positions and Euler angles (degrees) are local to
// the new parent.
//
// Kill flags: "finish" brings every running tween on the item's transform to its end and runs its
// completion actions; "stop" kills them where they are, running none.
class BaseProduct : public Velmora::Component {
public:
    ProductTypeEnum productType = ProductTypeEnum::CoffeeCup; // set on the template
    float height = 0.0f; // vertical step of one item in a stack, world units; set on the template
    // The last jump; reads inactive (none) once that jump has completed or been killed.
    Velmora::Tween jumpingTween;

    float GetHeight() const { return height; }
    ProductTypeEnum GetProductType() const { return productType; }

    // An arc of 1 unit over the straight line, 0.5 s, OutQuad; rotates to `rotation` alongside.
    // killTween: finish first.
    Velmora::Tween JumpToTransform(Velmora::Transform& newTransform, const glm::vec3& positionOffset,
                                   const glm::vec3& rotation, bool killTween);
    // Upright in the world, then a straight move over 0.5 s. killTween: stop first.
    Velmora::Tween MoveToTransform(Velmora::Transform& newTransform, const glm::vec3& positionOffset,
                                   bool killTween);
    // From zero scale to one over `duration`. killTween: stop first.
    Velmora::Tween ScaleUp(float duration, bool killTween);
    // A punch of 0.5 then a shrink to zero, 1 s in all; the item is left to its caller to destroy.
    // killTween: finish first.
    Velmora::Sequence PunchScaleHide(bool killTween);
    // Places the item at once, no tween. killTween: stop first.
    void LocalMove(const glm::vec3& position, bool killTween);

    bool IsJumping() const { return jumpingTween.isActive(); }

protected:
    void OnDestroy() override;

    void FinishTweens();
    void StopTweens();
};
