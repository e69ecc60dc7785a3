#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Velmora {

// Position, rotation and scale of a GameObject relative to its parent. World axes: +Y up, +Z forward,
// +X right; Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw).
class Transform final : public Component {
public:
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& local) {
        localPosition_ = local;
        MarkPoseChanged();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& local) {
        localRotation_ = local;
        MarkPoseChanged();
    }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& local) {
        localScale_ = local;
        MarkPoseChanged();
    }

    // The world pose is worked out when first asked for after a change here or above, and kept.
    glm::vec3 position() const {
        if (poseDirty_) RefreshPose();
        return position_;
    }
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const {
        if (poseDirty_) RefreshPose();
        return rotation_;
    }
    void SetRotation(const glm::quat& world);
    // Changes whenever the world pose may have: compare with a kept value to skip still objects.
    std::uint64_t poseVersion() const { return poseVersion_; }
    glm::vec3 eulerAngles() const; // each in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const {
        if (poseDirty_) RefreshPose();
        return lossyScale_;
    }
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
    // Marks this and everything below as needing its world pose again. A dirty node's subtree is dirty
    // already (a node is only made clean after its parents), so the walk stops there.
    void MarkPoseChanged() {
        if (!poseDirty_) MarkSubtreeChanged();
    }
    void MarkSubtreeChanged();
    void RefreshPose() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::vec3 position_{0.0f};
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    mutable bool poseDirty_ = true;
    std::uint64_t poseVersion_ = 0;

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
