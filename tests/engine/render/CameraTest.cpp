/*
 * Checks a camera's projections, the choice of the scene's main camera and the visibility test
 * against values worked out by hand. The cameras come from one helper that fixes a view of 1000 by
 * 500 pixels, and the expected screen positions depend on that size. The field of view and the far
 * plane are left at their defaults, which the expected numbers rely on too.
 */
#include "engine/render/Camera.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

class CameraTest : public SceneFixture {
protected:
    Camera& MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 euler, int priority = 0) {
        GameObject& go = Make(name, position);
        go.transform().SetEulerAngles(euler);
        Camera& c = go.AddComponent<Camera>();
        c.priority = priority;
        c.pixelSize = {1000, 500};
        return c;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ScreenIsPixelsFromBottomLeftWithDepthInZ) {
    Camera& cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    // A point straight ahead lands in the middle of the view, and z comes back as the distance 10
    // in world units, not as a depth from 0 to 1.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {500, 250, 10});
    const glm::vec3 upRight = cam.WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 500.0f);
    EXPECT_GT(upRight.y, 250.0f); // y grows upwards
    // The top edge of the view is at half the vertical field of view.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(cam.WorldToScreenPoint({0, top, 10}).y, 500.0f, 1e-2f);
}

TEST_F(CameraTest, ProjectionRoundTripsForPerspectiveAndOrthographic) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho);
        Camera& cam = MakeCamera(ortho ? "ortho" : "persp", {3, 12, -8}, {45, 20, 0});
        cam.orthographic = ortho;
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(4, 1, 2), glm::vec3(-3, 0.5f, 6)}) {
            const glm::vec3 screen = cam.WorldToScreenPoint(world);
            ExpectNear(cam.ScreenToWorldPoint(screen), world);
            // Only x and y go in, so the depth is lost and the ray can be tested only for passing
            // through the point. The projection below finds the ray's nearest point to it, which
            // holds only for a direction of length 1.
            const Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
            // The ray passes through the point.
            const glm::vec3 onRay = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
            ExpectNear(onRay, world);
        }
        // Viewport x and y run from 0 to 1, so this is the centre, 5 units ahead along the
        // camera's forward axis.
        ExpectNear(cam.ViewportToWorldPoint({0.5f, 0.5f, 5}),
                   cam.transform().position() + cam.transform().forward() * 5.0f);
    }
}

TEST_F(CameraTest, MainIsTheHighestPriorityActiveCameraLastEnabledAmongEquals) {
    EXPECT_EQ(Camera::Main(scene()), nullptr);
    Camera& main = MakeCamera("main", {}, {}, 10);
    Camera& low = MakeCamera("low", {}, {}, 1);
    EXPECT_EQ(Camera::Main(scene()), &main);
    // Ties with main at priority 10 and wins as the later one enabled.
    Camera& cut = MakeCamera("tutorial", {}, {}, 10);
    EXPECT_EQ(Camera::Main(scene()), &cut);
    cut.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(scene()), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene()), &low);
    // main is still disabled here, so the contest is 10 against 1.
    cut.gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(scene()), &cut);
}

TEST_F(CameraTest, VisibilityOfBoxes) {
    Camera& cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(cam.IsVisible({{0, 0, 10}, {0.5f, 0.5f, 0.5f}}));
    EXPECT_FALSE(cam.IsVisible({{0, 0, -10}, {0.5f, 0.5f, 0.5f}})); // behind
    EXPECT_FALSE(cam.IsVisible({{50, 0, 10}, {0.5f, 0.5f, 0.5f}})); // far to the right
    // The box's centre is at the camera itself, but part of the box reaches into the view, and
    // that is enough.
    EXPECT_TRUE(cam.IsVisible({{0, 0, 0}, {5, 5, 5}}));             // around the camera
    EXPECT_FALSE(cam.IsVisible({{0, 0, 2000}, {1, 1, 1}}));         // past the far plane
}

} // namespace
