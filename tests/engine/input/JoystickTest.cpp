/*
 * Sends pointer presses, moves and releases through the input system and checks how an on-screen
 * joystick reacts. The fixture's stick covers an 800 by 400 area and reaches full deflection 100
 * units from its base, so a drag of 50 units reads as 0.5. The tests follow one pointer from press
 * to release, then cover competing fingers, overlapping sticks and a stick that is disabled while
 * held.
 */
#include "engine/input/Joystick.h"

#include "engine/input/InputSystem.h"
#include "support/SceneFixture.h"

namespace Velmora {
namespace {

// Counts what reaches the subclass hooks.
class CountingJoystick : public Joystick {
public:
    int downs = 0, ups = 0;
    void OnPointerDown(const PointerEventData& d) override {
        Joystick::OnPointerDown(d);
        ++downs;
    }
    void OnPointerUp(const PointerEventData& d) override {
        Joystick::OnPointerUp(d);
        ++ups;
    }
};

class JoystickTest : public Testing::SceneFixture {
protected:
    JoystickTest() {
        stick.area = {{0.0f, 0.0f}, {800.0f, 400.0f}};
        stick.handleRange = 100.0f;
        Frames(1);
    }
    InputSystem& input() { return scene().System<InputSystem>(); }
    static void ExpectVec(glm::vec2 actual, glm::vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
    // Initialised before the constructor body runs, which is why the body can already set the area
    // and range.
    CountingJoystick& stick = Make("Joystick").AddComponent<CountingJoystick>();
};

TEST_F(JoystickTest, PressShowsTheBaseUnderTheFingerAndDragDeflectsUpToOne) {
    EXPECT_FALSE(stick.background.active) << "hidden until the first press";
    input().PointerDown(3, {300.0f, 200.0f});
    EXPECT_TRUE(stick.background.active);
    ExpectVec(stick.BaseCenter(), {300.0f, 200.0f});
    ExpectVec(stick.Direction(), {0.0f, 0.0f});

    input().PointerMove(3, {330.0f, 240.0f});
    // The finger moved by (30, 40); divided by the range of 100 that is (0.3, 0.4). The handle
    // position stays in screen units, relative to the base.
    ExpectVec(stick.Direction(), {0.3f, 0.4f});
    ExpectVec(stick.handlePosition, {30.0f, 40.0f});

    input().PointerMove(3, {300.0f, 500.0f}); // far outside the area: still ours, capped at 1
    ExpectVec(stick.Direction(), {0.0f, 1.0f});
    // The base follows a drag beyond full deflection.
    ExpectVec(stick.BaseCenter(), {300.0f, 400.0f});

    input().PointerUp(3, {300.0f, 500.0f});
    EXPECT_FALSE(stick.background.active);
    ExpectVec(stick.Direction(), {0.0f, 0.0f});
    EXPECT_EQ(stick.downs, 1);
    EXPECT_EQ(stick.ups, 1);
}

TEST_F(JoystickTest, DeadZoneAndPressesOutsideTheArea) {
    stick.deadZone = 0.2f;
    input().PointerDown(1, {100.0f, 100.0f});
    input().PointerMove(1, {120.0f, 100.0f});
    // 20 of 100 units is exactly the dead zone of 0.2 and still reads as zero. One unit more reads
    // as 0.21, so the value is not rescaled to start from zero at the edge.
    ExpectVec(stick.Direction(), {0.0f, 0.0f});
    input().PointerMove(1, {121.0f, 100.0f});
    ExpectVec(stick.Direction(), {0.21f, 0.0f});
    input().PointerUp(1, {121.0f, 100.0f});

    input().PointerDown(2, {900.0f, 100.0f});
    EXPECT_EQ(stick.downs, 1) << "a press outside the area reaches nobody";
    input().PointerUp(2, {900.0f, 100.0f});
    EXPECT_EQ(stick.ups, 1);
}

TEST_F(JoystickTest, OneFingerSteersAtATime) {
    input().PointerDown(1, {100.0f, 100.0f});
    input().PointerDown(2, {500.0f, 300.0f});
    ExpectVec(stick.BaseCenter(), {100.0f, 100.0f});
    input().PointerMove(2, {600.0f, 300.0f});
    // The second finger neither moved the base nor steers the stick, although its press was inside
    // the area.
    ExpectVec(stick.Direction(), {0.0f, 0.0f});
    input().PointerUp(2, {600.0f, 300.0f});
    EXPECT_TRUE(stick.isHeld()) << "the other finger's release does not let go";
    input().PointerMove(1, {50.0f, 100.0f});
    ExpectVec(stick.Direction(), {-0.5f, 0.0f});
}

TEST_F(JoystickTest, TopmostTargetTakesThePressAndDisablingLetsGo) {
    CountingJoystick& top = Make("Top").AddComponent<CountingJoystick>();
    top.area = {{0.0f, 0.0f}, {100.0f, 100.0f}};
    top.sortOrder = 1;
    // Both areas contain this point, and the higher sort order wins. The later press at x 200 is
    // outside the small area, so it falls to the fixture's stick.
    input().PointerDown(1, {50.0f, 50.0f});
    EXPECT_EQ(top.downs, 1);
    EXPECT_EQ(stick.downs, 0);
    input().PointerUp(1, {50.0f, 50.0f});

    input().PointerDown(1, {200.0f, 50.0f});
    input().PointerMove(1, {250.0f, 50.0f});
    ASSERT_EQ(stick.Direction().x, 0.5f);
    // Switching the object off in mid-drag must clear the stick at once, with no frame in between.
    stick.gameObject().SetActive(false);
    ExpectVec(stick.Direction(), {0.0f, 0.0f});
    EXPECT_FALSE(stick.background.active);
    EXPECT_FALSE(input().IsPointerDown(1)) << "the disabled target lost the pointer";
    input().PointerUp(1, {250.0f, 50.0f});
    // Letting go this way does not run the release hook, and the real release that follows finds
    // no target, so a subclass can see a press without a matching release.
    EXPECT_EQ(stick.ups, 0);

    stick.gameObject().SetActive(true);
    input().PointerDown(4, {200.0f, 50.0f});
    EXPECT_EQ(stick.downs, 2);
}

TEST_F(JoystickTest, ZeroSizedAreaMeansTheWholeScreen) {
    stick.area = {};
    input().screenSize = {1920.0f, 1080.0f};
    EXPECT_TRUE(stick.HitTest({1900.0f, 1000.0f}));
    // The far edge is exclusive: on a screen 1920 wide, x 1920 is already outside.
    EXPECT_FALSE(stick.HitTest({1920.0f, 10.0f}));
}

} // namespace
} // namespace Velmora
