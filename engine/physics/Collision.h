#pragma once

#include <glm/vec3.hpp>

namespace Velmora {

class Collider;
class GameObject;
class Rigidbody;

// What OnCollisionEnter receives: the first contact of two solid colliders, seen from the receiving object.
// The pointers are valid during the callback only; keep a Ref to the collider to hold on to it.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other collider's object
    Rigidbody* rigidbody = nullptr;   // the other collider's body, or null when it has none
    glm::vec3 point{0.0f};            // world point of the deepest contact
    glm::vec3 normal{0.0f};           // unit, pointing from the other collider towards the receiver
    glm::vec3 relativeVelocity{0.0f}; // the other's velocity minus the receiver's, world units per second
};

} // namespace Velmora
