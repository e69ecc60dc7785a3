#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Velmora {
class Animator;
class Collider;
class Rigidbody;
} // namespace Velmora

namespace Velmora::Gameplay {

// Switches a character between animated limbs (kinematic bodies, trigger colliders, animator and root
// collider on) and physics-driven ones. Each limb is expected to carry one rigid body and one collider on
// the same object. A collider is switched only together with the body on its own object: limbs with a body
// and no collider switch only the body, and colliders without a body of their own (or the controller's own
// collider) are left as they are.
class RagdollController : public Component {
public:
    Ref<Animator> animator;                      // may be none; enabled while animated
    Ref<Collider> rootCollider;                  // may be none; enabled while animated
    Ref<Transform> ragdollRoot;                  // the top bone, set in the scene before creation
    std::vector<Ref<Rigidbody>> limbRigidbodies; // under ragdollRoot (active objects), found at creation
    std::vector<Ref<Collider>> limbColliders;    // likewise
    bool isRagdoll = false;

    // true: physics limbs, each given `velocity` (world units per second); false: back to animation.
    void ToggleRagdoll(bool state, const glm::vec3& velocity);
    glm::vec3 GetBodyPosition() const; // the animator's body position; the root's position without one
    Transform* GetRagdollRoot() const { return ragdollRoot.Get(); }
    bool IsRagdoll() const { return isRagdoll; }

protected:
    void Awake() override;

private:
    void ToggleRootComponents(bool state);
    void ToggleRagdollComponents(bool state, const glm::vec3& velocity);
    Collider* PairedCollider(std::size_t index, const Rigidbody& body) const;
};

} // namespace Velmora::Gameplay
