#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Velmora {

// Position, rotation and scale of a GameObject relative to its parent. World axes: +Y up, +Z forward,
// +X right; Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw).
class Transform final : public Component {
public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const; // each in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const; // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const; // rotation and scale

    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void Translate(const glm::vec3& world) { SetPosition(position() + world); }
    void Rotate(const glm::vec3& eulerDegrees); // in local space, like an extra local rotation

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default; a null parent moves the object to the scene root. A parent that
    // would make a cycle, or one in another scene, is refused with a logged error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    Transform* Find(std::string_view childName) const; // direct children only
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const; // also true for other == this

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

namespace Rotation {
// Rotation conventions shared by the engine and the game (degrees; Z, then X, then Y).
glm::quat Euler(const glm::vec3& degrees);
glm::vec3 ToEuler(const glm::quat& rotation); // degrees, each in [0, 360)
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
float Angle(const glm::quat& a, const glm::quat& b); // degrees
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
} // namespace Rotation

} // namespace Velmora
