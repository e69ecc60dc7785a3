#pragma once

namespace Velmora {
class Transform;
}

namespace Velmora::Extensions {

// Slot helpers for holders: a holder is a transform whose direct children are slots, and a slot holds items
// by being their parent.
struct TransformExtensions {
    TransformExtensions() = delete;

    // World position to the origin, local rotation to identity, local scale to one.
    static void ResetVectors(Transform& transform);
    // Asks the scene to destroy every direct child; they are gone at the end of the frame.
    static void DestroyChildren(Transform& transform);
    // The direct child with the fewest children of its own, the earliest among equals; the parent itself
    // when it has no children.
    static Transform& GetLowestChild(Transform& parent);
    // The first direct child without children; false and null when there is none (or no child at all).
    static bool TryGetEmptyChild(Transform& parent, Transform*& child);
};

} // namespace Velmora::Extensions
