/*
 * Aims a laser at a wall and reads the beam back from the two points of its line renderer. The
 * laser stands one unit above the origin and looks along +z; turning it by 180 degrees takes the
 * wall out of its path. The tests then vary length, aiming, on/off state and the line's space.
 */
#include "framework/Gameplay/Laser.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "support/SceneFixture.h"

using namespace Velmora;
using Velmora::Gameplay::Laser;

namespace {

class LaserTest : public Testing::SceneFixture {
protected:
    LaserTest() {
        GameObject& go = Make("laser", {0, 1, 0});
        line = &go.AddComponent<LineRenderer>();
        line->SetPositionCount(2);
        laser = &go.AddComponent<Laser>();
        laser->lineRenderer = line;
        laser->isSelfUpdating = true;
        target = &Make("wall", {0, 1, 10});
        target->AddComponent<BoxCollider>().SetSize({4, 4, 1});
    }
    LineRenderer* line;
    Laser* laser;
    GameObject* target;
};

TEST_F(LaserTest, TheBeamEndsAtTheFirstHitOrAtFullLength) {
    Frames(2);
    EXPECT_TRUE(laser->IsHitting());
    EXPECT_EQ(line->GetPosition(0), glm::vec3(0, 1, 0));
    // The wall is centred at z 10 and is 1 deep, so its near face is at 10 - 0.5 = 9.5.
    EXPECT_NEAR(line->GetPosition(1).z, 9.5f, 1e-3f);

    laser->transform().SetEulerAngles({0, 180, 0}); // facing away
    Frames(2);
    EXPECT_FALSE(laser->IsHitting());
    // With nothing in the way the beam runs its full 25 units, here towards -z.
    EXPECT_NEAR(line->GetPosition(1).z, -25.0f, 1e-3f);
    laser->SetLength(5.0f);
    Frames(1);
    EXPECT_NEAR(line->GetPosition(1).z, -5.0f, 1e-3f);
}

TEST_F(LaserTest, ALaserThatDoesNotAimOrIsOffKeepsItsLastEnd) {
    Frames(2);
    const glm::vec3 end = line->GetPosition(1);
    laser->isSelfUpdating = false;
    laser->transform().SetEulerAngles({0, 180, 0});
    Frames(2);
    EXPECT_EQ(line->GetPosition(1), end);

    laser->isSelfUpdating = true;
    laser->ToggleLaser(false);
    EXPECT_FALSE(line->enabled());
    Frames(2);
    EXPECT_EQ(line->GetPosition(1), end);
    laser->ToggleLaser(true);
    EXPECT_TRUE(line->enabled());
    Frames(2);
    EXPECT_NEAR(line->GetPosition(1).z, -25.0f, 1e-3f);
}

TEST_F(LaserTest, ALocalSpaceLineKeepsItsStartAndTakesTheEndUnchanged) {
    line->useWorldSpace = false;
    // An unusual start value makes it visible if the laser writes point 0 in this mode.
    line->SetPosition(0, {0.1f, 0.2f, 0.3f});
    Frames(2);
    EXPECT_EQ(line->GetPosition(0), glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_NEAR(line->GetPosition(1).z, 9.5f, 1e-3f);
}

} // namespace
