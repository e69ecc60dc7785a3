#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerTarget.h"

#include <glm/vec3.hpp>

namespace Velmora {
class Rigidbody;
}

namespace Velmora::Gameplay {

// Throws a physics body by a swipe that starts on this object's collider, as seen through the scene's main
// camera: the sideways and upward force follow the swipe on the screen, the forward force grows the faster
// the swipe was. A release in the same instant of game time as its press throws nothing.
class SwipeThrower : public PointerTarget {
public:
    Ref<Rigidbody> rigidBody;    // set in the scene; made non-kinematic when thrown
    float throwForceXY = 1.0f;   // newtons per screen pixel of swipe
    float throwForceZ = 50.0f;   // newton-seconds: divided by the swipe's duration
    glm::vec3 startPos{0.0f};    // screen pixels where the swipe began (z 0)
    glm::vec3 endPos{0.0f};      // where it ended
    glm::vec3 direction{0.0f};   // startPos - endPos
    float touchTimeStart = 0.0f; // game seconds
    float touchTimeFinish = 0.0f;
    float timeInterval = 0.0f;

    bool HitTest(glm::vec2 screenPosition) const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    bool pressed_ = false;
};

} // namespace Velmora::Gameplay
