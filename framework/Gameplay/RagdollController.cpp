/*
 * Switches a character between animation and physics in two halves: the animator with the root
 * collider, and the limbs. Awake collects the limbs and puts both halves into the animated state;
 * ToggleRagdoll later gives both the same new state. References are resolved at each use, so a
 * destroyed limb is skipped.
 */
#include "framework/Gameplay/RagdollController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Velmora::Gameplay {

void RagdollController::Awake() {
    // The lists are rebuilt from ragdollRoot, so entries set beforehand do not survive.
    limbRigidbodies.clear();
    limbColliders.clear();
    if (Transform* root = ragdollRoot.Get()) {
        for (Rigidbody* body : root->gameObject().GetComponentsInChildren<Rigidbody>())
            limbRigidbodies.emplace_back(body);
        for (Collider* collider : root->gameObject().GetComponentsInChildren<Collider>())
            limbColliders.emplace_back(collider);
    }
    ToggleRootComponents(false);
    // Must follow the collecting above, or there would be no limbs to switch.
    ToggleRagdollComponents(false, glm::vec3(0.0f));
    isRagdoll = false;
}

void RagdollController::ToggleRagdoll(bool state, const glm::vec3& velocity) {
    ToggleRootComponents(state);
    ToggleRagdollComponents(state, velocity);
    isRagdoll = state;
}

glm::vec3 RagdollController::GetBodyPosition() const {
    if (const Animator* a = animator.Get()) return a->bodyPosition();
    if (const Transform* root = ragdollRoot.Get()) return root->position();
    return transform().position();
}

void RagdollController::ToggleRootComponents(bool state) {
    // state means ragdoll, hence the negation: these two are on while the limbs are not driven by
    // physics.
    if (Animator* a = animator.Get()) a->SetEnabled(!state);
    if (Collider* c = rootCollider.Get()) c->SetEnabled(!state);
}

void RagdollController::ToggleRagdollComponents(bool state, const glm::vec3& velocity) {
    for (std::size_t i = 0; i < limbRigidbodies.size(); ++i) {
        Rigidbody* body = limbRigidbodies[i].Get();
        if (!body) continue;
        body->SetVelocity(velocity);
        body->SetIsKinematic(!state);
        Collider* collider = PairedCollider(i, *body);
        // Solid under physics, a trigger under animation. A collider on the controller's own
        // object keeps its setting, although the body there is still switched.
        if (collider && &collider->gameObject() != &gameObject()) collider->SetIsTrigger(!state);
    }
}

Collider* RagdollController::PairedCollider(std::size_t index, const Rigidbody& body) const {
    // The usual layout pairs by index; when the lists do not line up, the body's own collider is its pair.
    if (index < limbColliders.size())
        if (Collider* c = limbColliders[index].Get(); c && &c->gameObject() == &body.gameObject()) return c;
    // With bodies on hip and arm but colliders on hip, hat and arm, index 1 gives the hat for the
    // arm's body, and this search finds the arm's collider at index 2.
    for (const Ref<Collider>& ref : limbColliders)
        if (Collider* c = ref.Get(); c && &c->gameObject() == &body.gameObject()) return c;
    return nullptr;
}

} // namespace Velmora::Gameplay
