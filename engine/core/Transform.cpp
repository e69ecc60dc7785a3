/*
 * Composes world poses by walking parent chains, converts points and directions between local and
 * world space, and edits the parent-child tree. World setters translate their argument through the
 * parent and hand it to the local setters, so only local values are ever the source of truth.
 * World position, rotation and scale are a cache: marking a pose changed makes it dirty, and
 * RefreshPose rebuilds it from the chain. Reparenting reads the world pose before touching the
 * links, then writes it back against the new parent if asked.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Velmora {
namespace {

// Maps an angle into [0, 360): -90 becomes 270. The second test is needed because a tiny negative
// such as -1e-8 plus 360 rounds to exactly 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d == 0.0f ? 0.0f : d; // never -0: saved angles compare bit for bit
}

} // namespace

namespace Rotation {

// Applied to a vector, the Z turn comes first, then X, then Y. ToEuler solves for this same order,
// so the two must change together.
glm::quat Euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Reads the angles back out of the matrix, where m[2][1] is -sin(x). The clamp keeps rounding from
// pushing asin out of its domain. As asin covers only -90 to 90, the triple may differ from the
// one given to Euler: (100, 0, 0) returns as about (80, 180, 180), the same rotation.
glm::vec3 ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R = Ry * Rx * Rz.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 the Y and Z turns share one axis and only their combination is known, so Y
        // takes it all: (90, 50, 20) comes back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Turns +Z onto forward with +Y as near to up as possible. A near-zero forward yields the
// identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // An up parallel to forward gives no right axis, so another reference is used: world Y, or X
    // when forward itself is close to vertical.
    if (glm::length(r) < 1e-6f)
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negation are the same rotation, hence the abs; the result lies in 0 to
    // 180 degrees. The min keeps rounding from taking acos above 1.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Returning the target itself avoids overshoot and a division by a near-zero angle. Otherwise
    // 30 of 90 degrees gives a slerp fraction of 1/3.
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

} // namespace Rotation

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    m = glm::scale(m, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

namespace {
// One counter for all transforms, so no two marks receive the same version number.
std::uint64_t poseVersions = 0;
} // namespace

void Transform::MarkSubtreeChanged() {
    poseDirty_ = true;
    poseVersion_ = ++poseVersions;
    for (Transform* child : children_)
        child->MarkPoseChanged();
}

// Each value is worked out exactly as it was before it was kept (the same operations in the same order), so
// keeping it changes no result; parents first, so that a clean node never has a dirty parent.
void Transform::RefreshPose() const {
    // The scale below reads the parent's cached value directly, so the parent has to be fresh
    // first.
    if (parent_ && parent_->poseDirty_) parent_->RefreshPose();
    // One walk up the chain for both: the position as TransformPoint works it out, the rotation composed.
    glm::vec3 p = localPosition_;
    glm::quat r = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
        r = t->localRotation_ * r;
    }
    position_ = p;
    rotation_ = r;
    // A per-axis product that ignores rotation, so it is only approximate under rotated, unevenly
    // scaled parents.
    lossyScale_ = parent_ ? parent_->lossyScale_ * localScale_ : localScale_;
    poseDirty_ = false;
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world)
                             : glm::normalize(world));
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rot) {
    SetPosition(world);
    SetRotation(rot);
}

glm::vec3 Transform::eulerAngles() const {
    return Rotation::ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Rotation::Euler(degrees));
}
glm::vec3 Transform::localEulerAngles() const {
    return Rotation::ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(Rotation::Euler(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

// Each level maps p to T + R * (S * p), exactly what its matrix does to a point, without building matrices:
// the physics sync and the tweens ask for positions of nested objects every step.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // With a parent at (10, 0, 0) scaled by 2, a child-space point (1, 0, 0) of that parent
    // becomes (12, 0, 0).
    glm::vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
    return p;
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // A zero scale cannot be undone level by level, nor a chain deeper than this walk keeps: the matrix
    // inverse handles what can be.
    const Transform* chain[64];
    int depth = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        if (depth == 64 || t->localScale_.x == 0.0f || t->localScale_.y == 0.0f || t->localScale_.z == 0.0f)
            return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
        chain[depth++] = t;
    }
    glm::vec3 p = world;
    // The chain was gathered from this node upwards, so undoing it runs from the root down. Each
    // level reverses T + R * (S * p): subtract, unrotate, divide.
    for (int i = depth - 1; i >= 0; --i) {
        const Transform* t = chain[i];
        p = (glm::inverse(t->localRotation_) * (p - t->localPosition_)) / t->localScale_;
    }
    return p;
}
// Rotation only, so length is kept; TransformVector also applies scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    // The zero w drops the translation and leaves rotation and scale.
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0.0f));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(Rotation::LookRotation(dir, worldUp));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns the node about its own axes rather than its parent's.
    SetLocalRotation(glm::normalize(localRotation_ * Rotation::Euler(eulerDegrees)));
}

// Starts at the node itself, so a transform counts as its own child. SetParent relies on that to
// refuse self-parenting as well as cycles.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Only unlinks and marks the pose; refreshing the active state and the scene's structure version
// is left to SetParent.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    MarkPoseChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent->IsChildOf(*this) || &newParent->scene() != &scene())) {
        Log::Error("Transform::SetParent: '" + gameObject().name + "' cannot take that parent");
        return;
    }
    // Must be read before detaching, since the links decide these values.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        MarkPoseChanged();
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divides out the parent's scale: world 6 under a parent of 2 gives local 3. A zero parent
        // axis cannot be divided out, so the world value is stored as it is.
        SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // The new parent may differ in active state, even when the local pose was kept unchanged.
    gameObject().RefreshActiveInHierarchy();
    scene().MarkHierarchyChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// Looks at direct children only and returns the first exact match in sibling order, or null.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name == childName) return c;
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removal comes first, so the index counts positions among the remaining siblings: moving A to
    // 1 in A, B, C gives B, A, C. Out-of-range values clamp to the ends.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    scene().MarkHierarchyChanged();
}

void Transform::SetAsLastSibling() {
    // The size still counts this node, so it is one past the end after removal and the clamp
    // brings it back. A root passes 0, which SetSiblingIndex ignores.
    SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0));
}

} // namespace Velmora
