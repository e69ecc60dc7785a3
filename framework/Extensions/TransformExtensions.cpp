/*
 * Resets a transform, clears its children, or picks a slot among them by how many children each
 * slot has.
 */
#include "framework/Extensions/TransformExtensions.h"

#include "engine/core/Scene.h"

#include <vector>

namespace Velmora::Extensions {

void TransformExtensions::ResetVectors(Transform& transform) {
    transform.SetPosition(glm::vec3(0.0f));
    // glm::quat takes w first, so this is the identity rotation.
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
}

void TransformExtensions::DestroyChildren(Transform& transform) {
    // A copy, so a scene that detaches on destroy cannot shorten the walk.
    const std::vector<Transform*> children = transform.children();
    for (Transform* child : children)
        transform.scene().Destroy(child->gameObject());
}

Transform& TransformExtensions::GetLowestChild(Transform& parent) {
    const auto& children = parent.children();
    // Gives callers a valid reference even without slots; they can tell this case by comparing
    // addresses.
    if (children.empty()) return parent;
    // The strict comparison below keeps the earliest of equals: child counts 2, 1, 1 give the
    // second slot.
    Transform* best = children.front();
    for (Transform* child : children)
        if (child->childCount() < best->childCount()) best = child;
    return *best;
}

bool TransformExtensions::TryGetEmptyChild(Transform& parent, Transform*& child) {
    // Cleared first, so a failed search leaves no old pointer with the caller.
    child = nullptr;
    for (Transform* candidate : parent.children()) {
        if (candidate->childCount() == 0) {
            child = candidate;
            return true;
        }
    }
    return false;
}

} // namespace Velmora::Extensions
