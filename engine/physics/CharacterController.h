#pragma once

#include "engine/physics/Collider.h"

namespace Velmora {

// An upright capsule moved only by Move: collide-and-slide by convex sweeps against solid (non-trigger)
// colliders of colliding layers. It slides along walls, stops in corners and cannot pass through a wall at
// any speed. It is itself a solid collider: trigger zones see it, rays hit it, other controllers bump into
// it. isTrigger is ignored. Move updates the Transform and the physics world at once.
class CharacterController final : public Collider {
public:
    enum CollisionFlags : unsigned { None = 0, Sides = 1u << 0, Above = 1u << 1, Below = 1u << 2 };

    float radius = 0.5f;
    float height = 2.0f;      // total, caps included
    float skinWidth = 0.08f;  // gap kept between the capsule and what it touches
    float slopeLimit = 45.0f; // degrees; a touched surface at most this steep counts as ground
    float minMoveDistance = 0.0f;

    // Moves by `motion` (world units, this call's displacement). Returns the CollisionFlags touched.
    unsigned Move(const glm::vec3& motion);

    bool isGrounded() const { return (flags_ & Below) != 0; }
    unsigned collisionFlags() const { return flags_; }
    // The last Move's actual displacement over the frame time, world units per second.
    glm::vec3 velocity() const { return velocity_; }

    Bounds bounds() const override;

protected:
    ShapeData shapeData() const override;

private:
    unsigned flags_ = None;
    glm::vec3 velocity_{0.0f};
};

} // namespace Velmora
