/*
 * Checks how transforms turn Euler angles into rotations, combine local poses up a parent chain
 * and answer questions in world space. The tests build small hierarchies with the scene fixture,
 * change a local or world value and compare what the transform reports with poses worked out by
 * hand. Most comparisons allow a small error, but the test of the kept world pose compares
 * exactly, since a stale pose could otherwise pass as rounding.
 */
#include "support/SceneFixture.h"

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <utility>

using namespace Velmora;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = Testing::SceneFixture;

TEST_F(TransformTest, EulerConventionMatchesTheAxes) {
    // Yaw 90 turns forward to +X, pitch 90 looks down, roll leaves forward alone.
    ExpectNear(Rotation::Euler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(Rotation::Euler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(Rotation::Euler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Angles must come back in the 0 to 360 range they went in with, so 350 has to return as 350
    // and not as -10. The wider tolerance is in degrees.
    for (glm::vec3 e :
         {glm::vec3(10, 20, 30), glm::vec3(350, 200, 5), glm::vec3(45, 0, 0), glm::vec3(0, 270, 0)})
        ExpectNear(Rotation::ToEuler(Rotation::Euler(e)), e, 1e-2f);
    // Straight up is the pole, where yaw and roll turn about the same axis; the answer must still
    // be a single pitch, with -90 reported as 270.
    ExpectNear(Rotation::ToEuler(Rotation::Euler({-90, 0, 0})), {270, 0, 0}, 1e-2f);
}

TEST_F(TransformTest, ParentingKeepsTheWorldPoseUnlessAsked) {
    GameObject& parent = Make("parent", {10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale(glm::vec3(2.0f));
    GameObject& child = Make("child", {11, 1, 0});
    child.transform().SetParent(&parent.transform());
    ExpectNear(child.transform().position(), {11, 1, 0});
    ExpectNear(child.transform().lossyScale(), {1, 1, 1});
    // The world offset from the parent is (1, 1, 0). Undoing the parent's yaw of 90 gives (0, 1,
    // 1), and undoing its scale of 2 gives (0, 0.5, 0.5).
    ExpectNear(child.transform().localPosition(), {0, 0.5f, 0.5f});

    GameObject& other = Make("other", {5, 5, 5});
    // Passing false keeps the local numbers instead, so the object jumps in the world.
    other.transform().SetParent(&parent.transform(), false);
    ExpectNear(other.transform().localPosition(), {5, 5, 5});
    ExpectNear(other.transform().position(), parent.transform().TransformPoint({5, 5, 5}));

    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), {11, 1, 0});
    EXPECT_EQ(parent.transform().childCount(), 1u);
}

TEST_F(TransformTest, KeptWorldPoseFollowsEveryChangeAbove) {
    // The world pose is kept between changes; after each change anywhere up the chain it must equal the
    // pose worked out from the local fields, bit for bit.
    Transform& a = Make("a", {1, 2, 3}).transform();
    Transform& b = Make("b", {0, 1, 0}, &a).transform();
    Transform& c = Make("c", {0, 0, 2}, &b).transform();
    // Reads c's parent on every call because one step moves c from b to a. It dereferences that
    // parent, so no step may leave c without one.
    auto expectFresh = [&](const char* step) {
        const Transform* parent = c.parent();
        EXPECT_EQ(c.position(), parent->TransformPoint(c.localPosition())) << step;
        glm::quat r = c.localRotation();
        // Multiplies from c's parent up to the root. Float products depend on their grouping, so
        // the exact comparison needs this order.
        for (const Transform* t = parent; t; t = t->parent())
            r = t->localRotation() * r;
        EXPECT_EQ(c.rotation(), r) << step;
        EXPECT_EQ(c.lossyScale(), parent->lossyScale() * c.localScale()) << step;
    };
    // The steps run in order, each on the pose the one before left behind, so moving one changes
    // what the later ones test.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"root moved",
         [&] {
             a.SetLocalPosition({4, 0, 0});
         }},
        {"middle turned",
         [&] {
             b.SetLocalRotation(Rotation::Euler({0, 30, 0}));
         }},
        {"root scaled after only the middle was read",
         [&] {
             (void)b.position();
             a.SetLocalScale({2, 2, 2});
         }},
        {"root turned again",
         [&] {
             a.SetEulerAngles({10, 20, 0});
         }},
        {"moved to the root's own children", [&] { c.SetParent(&a, false); }},
        {"world position set",
         [&] {
             c.SetPosition({-1, 5, 2});
         }},
    };
    expectFresh("start");
    for (const auto& [step, change] : steps) {
        // Taken before the change; the test asks only that the number differs afterwards, not that
        // it grows.
        const std::uint64_t version = c.poseVersion();
        change();
        EXPECT_NE(c.poseVersion(), version) << step;
        expectFresh(step);
        const std::uint64_t read = c.poseVersion();
        (void)c.position();
        EXPECT_EQ(c.poseVersion(), read) << step << ": reading changes nothing";
    }
}

TEST_F(TransformTest, DirectionsAndLookRotation) {
    GameObject& go = Make("a", {1, 2, 3});
    go.transform().LookAt({1, 2, 13});
    ExpectNear(go.transform().forward(), {0, 0, 1});
    go.transform().LookAt({11, 2, 3});
    ExpectNear(go.transform().forward(), {1, 0, 0});
    // With forward on +X, the yaw is 90 and the right-hand side points to -Z. The target lies 10
    // units ahead, so in local space it is (0, 0, 10).
    ExpectNear(go.transform().right(), {0, 0, -1});
    ExpectNear(go.transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(go.transform().InverseTransformPoint({11, 2, 3}), {0, 0, 10});
}

TEST_F(TransformTest, CycleIsRefused) {
    Testing::LogCapture log;
    GameObject& a = Make("a");
    GameObject& b = Make("b", {}, &a.transform());
    // b already hangs under a, so accepting this would make an endless parent chain. The call must
    // leave a as a root and log one error.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
