/*
 * Checks the boxes and shapes a figure is drawn with by reading their model matrices, so no window
 * is needed. Character sets up a body with an animator and a head, and At turns its pose at a
 * given time into draw items. The tests change animator parameters between calls to At and compare
 * where the items' centres lie. The last test checks the capsule shape alone.
 */
#include "app/window/Figure.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace CoffeeShop::Window;

namespace {

struct Character {
    Velmora::Scene scene;
    Velmora::Animator* animator;
    Velmora::SkinnedMeshRenderer* body;
    Character() {
        Velmora::GameObject& go = scene.CreateObject("Customer");
        animator = &go.AddComponent<Velmora::Animator>();
        animator->SetController(Velmora::AnimatorPresets::Character());
        body = &go.AddComponent<Velmora::SkinnedMeshRenderer>();
        body->size = {0.6f, 1.25f, 0.5f};
        body->center = {0.0f, 0.63f, 0.0f};
        Velmora::GameObject& head = scene.CreateObject("Head", &go.transform());
        head.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
        auto& r = head.AddComponent<Velmora::MeshRenderer>();
        r.shape = Velmora::PrimitiveType::Sphere;
        r.size = glm::vec3(0.45f);
    }
    std::vector<DrawItem> At(float time) const {
        std::vector<DrawItem> items;
        // The 7 is the same in each call, so two lists from one Character can differ only through
        // the time or the animator's parameters.
        AddFigure(*body, animator, time, 7, items);
        return items;
    }
};

// The lowest point of the figure in front of the body's centre: where the feet reach.
float Reach(const std::vector<DrawItem>& items) {
    // Stays at -1e9 if no item's centre is below y 0.3. Centres are compared, not edges.
    float z = -1e9f;
    for (const DrawItem& item : items)
        if (item.model[3].y < 0.3f) z = std::max(z, item.model[3].z);
    return z;
}

TEST(FigureTest, LegsSwingWhileWalkingAndRestWhileIdle) {
    Character c;
    const auto idleA = c.At(0.1f), idleB = c.At(0.3f);
    ASSERT_GE(idleA.size(), 20u); // torso, two arms, two legs of two parts, hands, shoes and a face
    EXPECT_FLOAT_EQ(Reach(idleA), Reach(idleB));
    c.animator->SetFloat("forward", 1.0f);
    // The same two times as when idle, so the difference comes from the "forward" parameter alone.
    EXPECT_GT(std::abs(Reach(c.At(0.1f)) - Reach(c.At(0.3f))), 0.05f);
}

TEST(FigureTest, SittingPutsTheThighsForward) {
    Character c;
    const float standing = Reach(c.At(0.0f));
    c.animator->SetBool("sitting", true);
    // If no item's centre lies between y 0.4 and 0.7, this start value makes the check below fail.
    float knees = -1e9f; // the thighs end well in front of the hips
    for (const DrawItem& item : c.At(0.0f))
        if (item.model[3].y > 0.4f && item.model[3].y < 0.7f) knees = std::max(knees, item.model[3].z);
    EXPECT_GT(knees, standing + 0.15f);
    EXPECT_GT(SitDrop(*c.body), 0.3f);
}

TEST(FigureTest, CapsuleEndsStayRoundUnderAStretch) {
    std::vector<DrawItem> items;
    AddCapsule(glm::mat4(1.0f), {0.4f, 2.0f, 0.4f}, glm::vec4(1.0f), items);
    ASSERT_EQ(items.size(), 3u); // a tube and two end domes, the lower one upside down
    for (const DrawItem& end : {items[1], items[2]}) {
        EXPECT_FLOAT_EQ(end.model[0][0], 0.4f);
        EXPECT_FLOAT_EQ(std::abs(end.model[1][1]), 0.4f);
        // Half the height less the dome's radius: 1.0 - 0.2 = 0.8, above the centre for one end
        // and below it for the other.
        EXPECT_NEAR(std::abs(end.model[3].y), 0.8f, 1e-5f);
    }
}

} // namespace
