#include "framework/Utilities/LookAtCamera.h"

#include "engine/render/Camera.h"
#include "support/SceneFixture.h"

#include <glm/geometric.hpp>

namespace Velmora::Utilities {
namespace {

// Moves its object in LateUpdate, as a follow camera does.
class LateMover : public Component {
public:
    glm::vec3 to{0.0f};
    LateMover() { RequestHooks(HookLateUpdate); }
    void LateUpdate() override { transform().SetPosition(to); }
};

class LookAtCameraTest : public Testing::SceneFixture {
protected:
    static void ExpectDir(glm::vec3 actual, glm::vec3 expected) {
        expected = glm::normalize(expected);
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
};

TEST_F(LookAtCameraTest, FacesAwayFromWhereTheCameraEndsTheFrame) {
    GameObject& cam = Make("Camera", {0.0f, 5.0f, -10.0f});
    cam.AddComponent<Camera>();
    auto& marker = Make("Marker", {2.0f, 0.0f, 0.0f}).AddComponent<LookAtCamera>();
    ASSERT_EQ(marker.lookAtTarget.Get(), &cam.transform());
    Frames(1);
    ExpectDir(marker.transform().forward(), {2.0f, -5.0f, 10.0f});

    // Created after the marker, so its LateUpdate runs after the marker's would.
    cam.AddComponent<LateMover>().to = {2.0f, 10.0f, 0.0f};
    Frames(1);
    ExpectDir(marker.transform().forward(), {0.0f, -1.0f, 0.0f});
}

TEST_F(LookAtCameraTest, KeepsItsRotationWithoutATarget) {
    GameObject& cam = Make("Camera", {0.0f, 0.0f, -10.0f});
    cam.AddComponent<Camera>();
    auto& marker = Make("Marker").AddComponent<LookAtCamera>();
    Frames(1);
    scene().Destroy(cam);
    Frames(1); // the camera goes at the end of this frame
    marker.transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    Frames(2);
    EXPECT_NEAR(marker.transform().eulerAngles().y, 45.0f, 1e-3f);
}

} // namespace
} // namespace Velmora::Utilities
