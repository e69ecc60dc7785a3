#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tweens/Tween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Velmora {
class Renderer;
class Transform;
} // namespace Velmora

// One bill of a money pile. It grows in from zero scale before its first frame, slides onto its stack and,
// once collected, flies to the player. Durations are seconds of game time.
class Money : public Velmora::Component {
public:
    static constexpr float moveDuration = 0.5f;
    static constexpr float growDuration = 0.5f;

    Velmora::Ref<Velmora::Renderer> meshRenderer; // set in the template: its world bounds are the bill's size

    float GetMeshHeight() const; // world units
    glm::vec3 GetMeshSize() const;

    // Placed on `parent` at once: local rotation `rotation`, local position `offset`.
    void SetPositionToParent(Velmora::Transform& parent, const glm::vec3& offset, const glm::quat& rotation);
    // Takes `rotation` as its world rotation, becomes a child of newTransform (world pose kept) and slides to
    // the local positionOffset. killTween: stop running tweens first.
    Velmora::Tween MoveToTransform(Velmora::Transform& newTransform, const glm::vec3& positionOffset,
                                   const glm::quat& rotation, bool killTween);
    // Turns upright and flies to the world point `positionOffset`; returns the flight.
    Velmora::Tween MoveToPosition(const glm::vec3& positionOffset, bool killTween);

protected:
    void Start() override;

private:
    bool moved_ = false; // collected before its first frame: it does not grow in mid-flight
};
