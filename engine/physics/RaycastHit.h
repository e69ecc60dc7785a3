#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace Velmora {

class Collider;
class Rigidbody;
class Transform;

// A bit per layer (GameObject::layer, 0..31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0;
}

// Whether a query sees trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class TriggerQuery { UseGlobal, Ignore, Collide };

// A query result. collider is valid until the end of the frame (hold a Ref beyond that).
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // unit surface normal at point, facing the ray's origin
    float distance = 0.0f;  // from the ray's origin to point, world units
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

} // namespace Velmora
