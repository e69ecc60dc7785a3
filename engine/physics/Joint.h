#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace Velmora {

class Rigidbody;

// A ball-and-socket joint: holds the anchor point of this object's Rigidbody and the same point of
// connectedBody together, so the two turn about it freely but never come apart. Takes effect at the next
// fixed step once both bodies are in the world, and follows them when they are rebuilt (say, made kinematic
// and back). The bodies do not collide with each other.
class Joint final : public Component {
public:
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f}; // in this object's local space

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Velmora
