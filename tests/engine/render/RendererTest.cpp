/*
 * Checks what renderers report about their bounds, their visibility and their line points. The
 * tests change a transform, a flag or a camera and query at once with no frame stepped in between,
 * so the answers must follow the current state rather than one cached by an update.
 */
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

class RendererTest : public SceneFixture {};

TEST_F(RendererTest, WorldBoundsFollowSizeCenterAndTransform) {
    GameObject& bill = Make("bill", {1, 2, 3});
    MeshRenderer& mesh = bill.AddComponent<MeshRenderer>();
    mesh.size = {0.4f, 0.1f, 0.2f};
    mesh.center = {0, 0.05f, 0};
    bill.transform().SetLocalScale({2, 2, 2});
    const Bounds b = mesh.bounds();
    // The scale of 2 applies to the size and to the centre's offset: 0.1 * 2 = 0.2 high, centred
    // at 2 + 0.05 * 2 = 2.1.
    EXPECT_NEAR(b.size().y, 0.2f, 1e-5f);
    EXPECT_NEAR(b.center.y, 2.1f, 1e-5f);
    bill.transform().SetEulerAngles({0, 90, 0});
    // A quarter turn about y swaps the horizontal sides: x gets 0.2 * 2 = 0.4 and z gets 0.4 * 2 =
    // 0.8.
    EXPECT_NEAR(mesh.bounds().size().x, 0.4f, 1e-5f);
    EXPECT_NEAR(mesh.bounds().size().z, 0.8f, 1e-5f);
    mesh.shape = PrimitiveType::Plane;
    // A plane is flat whatever size says; size.y is still 0.1 here.
    EXPECT_EQ(mesh.localBounds().extents.y, 0.0f);
}

TEST_F(RendererTest, VisibleOnlyWhenEnabledActiveAndInsideAnActiveCamera) {
    GameObject& character = Make("character", {0, 0, 10});
    SkinnedMeshRenderer& skin = character.AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMaterial("apron-red");
    EXPECT_EQ(skin.material, "apron-red");
    EXPECT_EQ(skin.shape, PrimitiveType::Capsule);
    EXPECT_FALSE(skin.isVisible()); // no camera yet
    Camera& cam = Make("camera").AddComponent<Camera>();
    // The camera is left at its default pose and has the character 10 units ahead on z; the half
    // turn further down puts it behind.
    EXPECT_TRUE(skin.isVisible());
    EXPECT_TRUE(skin.IsVisibleFrom(cam));
    skin.SetEnabled(false);
    EXPECT_FALSE(skin.isVisible());
    skin.SetEnabled(true);
    cam.transform().SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(skin.isVisible());
}

TEST_F(RendererTest, LinePointsInWorldOrLocalSpaceAndBadIndexIsReported) {
    GameObject& laser = Make("laser", {0, 1, 0});
    LineRenderer& line = laser.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(1, {0, 0, 5});
    EXPECT_EQ(line.WorldPosition(1), glm::vec3(0, 0, 5));
    line.useWorldSpace = false;
    // The stored point stays (0, 0, 5) but now counts as an offset from the laser at (0, 1, 0).
    EXPECT_EQ(line.WorldPosition(1), glm::vec3(0, 1, 5));
    LogCapture capture;
    // With a count of 2 the last valid index is 1. The call is reported and does not grow the
    // line.
    line.SetPosition(2, {1, 1, 1});
    EXPECT_TRUE(capture.Contains("out of range"));
    EXPECT_EQ(line.positionCount(), 2u);
}

} // namespace
