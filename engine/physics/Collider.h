#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace Velmora {

class PhysicsWorld;
class Rigidbody;
namespace PhysicsDetail {
struct Body;
}

// Base of the shapes that take part in physics. A collider joins the scene's PhysicsWorld while it is enabled
// on an active object and leaves it (sending OnTriggerExit to both sides of every overlap it had) when it is
// disabled, its object is deactivated, or it is destroyed.
//
// Without a Rigidbody on its object a collider is static: it follows its Transform, which may still be moved
// by hand (the next fixed step sees the new pose). Its layer is its object's GameObject::layer.
//
// Trigger zones: a pair of overlapping colliders of colliding layers, at least one of them a trigger, gets
// OnTriggerEnter in the fixed step where the overlap starts, OnTriggerStay in every later fixed step while it
// lasts and OnTriggerExit when it ends. Every component of both objects receives them, the trigger's object
// first, each with the other collider as argument. They are sent after the physics step from a snapshot: a
// handler may disable, deactivate or destroy objects.
class Collider : public Component {
public:
    ~Collider() override;

    // Shape centre in the object's local space.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // May be switched at run time; the next fixed step applies it.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    int layer() const;
    // The Rigidbody on the same object, or null. Colliders on child objects do not join a parent's body.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned box around the shape, from the current Transform (valid also while disabled).
    virtual Bounds bounds() const = 0;
    Bounds worldBounds() const { return bounds(); }
    // True while the collider is part of the physics world.
    bool isInWorld() const { return body_ != nullptr; }

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;

    // What the physics world builds; sizes are local and get scaled by the Transform's lossy scale.
    enum class ShapeKind { Box, Sphere, Capsule };
    struct ShapeData {
        ShapeKind kind = ShapeKind::Box;
        glm::vec3 size{1.0f};
        float radius = 0.5f;
        float height = 2.0f; // capsule: total height, caps included
        int direction = 1;   // capsule axis: 0 X, 1 Y, 2 Z
    };
    virtual ShapeData shapeData() const = 0;
    glm::vec3 WorldCenter() const; // center in world space
    // Every setter of a field the body is built from calls this, so that the next step checks the body
    // against its fields (and only then: still bodies are not read again).
    void FieldsChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    PhysicsDetail::Body* body_ = nullptr; // owned by the PhysicsWorld
    std::uint64_t serial_ = 0;            // stable order of pairs and callbacks
};

} // namespace Velmora
