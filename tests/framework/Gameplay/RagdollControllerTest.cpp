/*
 * Switches a character between animated and ragdoll state and checks that bodies, colliders,
 * animator and root collider change together. The controller gathers limbs below its ragdoll root
 * when it wakes; off means kinematic limbs with trigger colliders, on means free bodies with solid
 * colliders and the given velocity. A second character with mismatched limbs shows that a body is
 * matched to the collider on its own object, not by list position.
 */
#include "framework/Gameplay/RagdollController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"

using namespace Velmora;
using Velmora::Gameplay::RagdollController;

namespace {

class RagdollControllerTest : public Testing::SceneFixture {
protected:
    // The character's own object is the ragdoll root and carries the root collider, so the collider list
    // is one longer than the body list.
    RagdollControllerTest() {
        // Waking is put off to the end of the constructor, because the controller must find its
        // references and both limbs already in place.
        auto guard = scene().DeferAwake();
        GameObject& character = Make("character", {0, 2, 0});
        animator = &character.AddComponent<Animator>();
        rootCollider = &character.AddComponent<BoxCollider>();
        controller = &character.AddComponent<RagdollController>();
        controller->animator = animator;
        controller->rootCollider = rootCollider;
        controller->ragdollRoot = &character.transform();
        for (const char* name : {"hips", "arm"}) {
            GameObject& limb = Make(name, {0, 2, 0}, &character.transform());
            limbs.push_back(&limb.AddComponent<Rigidbody>());
            limb.AddComponent<BoxCollider>().SetSize(glm::vec3(0.3f));
        }
    }
    // Goes through the body's own object, so the checks don't depend on the order of the
    // controller's lists.
    BoxCollider* ColliderOf(Rigidbody* body) { return body->gameObject().GetComponent<BoxCollider>(); }

    Animator* animator;
    BoxCollider* rootCollider;
    RagdollController* controller;
    std::vector<Rigidbody*> limbs;
};

TEST_F(RagdollControllerTest, TogglingSwitchesEveryLimbAndTheRootParts) {
    EXPECT_EQ(controller->limbRigidbodies.size(), 2u);
    EXPECT_EQ(controller->limbColliders.size(), 3u);
    EXPECT_FALSE(controller->IsRagdoll());
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(rootCollider->enabled());
    // No toggle has been called yet: waking alone puts the limbs into the animated state.
    for (Rigidbody* limb : limbs) {
        EXPECT_TRUE(limb->isKinematic());
        EXPECT_TRUE(ColliderOf(limb)->isTrigger());
    }

    const glm::vec3 v(1, 2, 3);
    controller->ToggleRagdoll(true, v);
    EXPECT_TRUE(controller->IsRagdoll());
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(rootCollider->enabled());
    for (Rigidbody* limb : limbs) {
        EXPECT_FALSE(limb->isKinematic());
        EXPECT_FALSE(ColliderOf(limb)->isTrigger());
        EXPECT_EQ(limb->velocity(), v);
    }
    Seconds(0.5f);
    EXPECT_LT(limbs[0]->transform().position().y, 2.0f); // the limbs fall on their own

    controller->ToggleRagdoll(false, glm::vec3(0.0f));
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(rootCollider->enabled());
    EXPECT_FALSE(rootCollider->isTrigger()); // on the controller's own object: never made a trigger
    for (Rigidbody* limb : limbs) {
        EXPECT_TRUE(limb->isKinematic());
        EXPECT_TRUE(ColliderOf(limb)->isTrigger());
    }
}

TEST_F(RagdollControllerTest, LimbsThatDoNotPairSwitchOnlyWhatMatches) {
    // Held by pointer so that the guard can be released in mid-test; reset() wakes the new objects
    // once the hierarchy is complete.
    auto guard = std::make_unique<Scene::AwakeGuard>(scene().DeferAwake());
    GameObject& other = Make("other", {5, 2, 0});
    auto& c = other.AddComponent<RagdollController>();
    c.ragdollRoot = &other.transform();
    GameObject& bodyOnly = Make("bodyOnly", {5, 2, 0}, &other.transform());
    auto& lone = bodyOnly.AddComponent<Rigidbody>();
    GameObject& colliderOnly = Make("colliderOnly", {5, 2, 0}, &other.transform());
    auto& stray = colliderOnly.AddComponent<BoxCollider>();
    GameObject& limb = Make("limb", {5, 2, 0}, &other.transform());
    auto& body = limb.AddComponent<Rigidbody>();
    auto& collider = limb.AddComponent<BoxCollider>();
    guard.reset();

    ASSERT_EQ(c.limbRigidbodies.size(), 2u);
    // The bodies belong to bodyOnly and limb, the colliders to colliderOnly and limb. Pairing by
    // index would tie lone to stray, and the equal counts would not reveal it.
    ASSERT_EQ(c.limbColliders.size(), 2u); // same count, different limbs
    EXPECT_TRUE(lone.isKinematic());
    // Its object has no body, so waking leaves it solid.
    EXPECT_FALSE(stray.isTrigger());
    EXPECT_TRUE(collider.isTrigger());
    c.ToggleRagdoll(true, glm::vec3(0.0f));
    EXPECT_FALSE(lone.isKinematic());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_FALSE(collider.isTrigger());
    stray.SetIsTrigger(true);
    c.ToggleRagdoll(false, glm::vec3(0.0f));
    EXPECT_TRUE(stray.isTrigger()); // left as it was
    EXPECT_TRUE(collider.isTrigger());
}

TEST_F(RagdollControllerTest, TheBodyPositionIsTheAnimators) {
    EXPECT_EQ(controller->GetBodyPosition(), animator->bodyPosition());
    // The constructor set the root to the character's own transform, which is also the
    // controller's.
    EXPECT_EQ(controller->GetRagdollRoot(), &controller->transform());
}

} // namespace
