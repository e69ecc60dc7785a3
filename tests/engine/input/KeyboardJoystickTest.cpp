/*
 * Checks that held keys steer the on-screen joystick as if a pointer of their own were dragging
 * it. Key events act on the stick immediately, while a sync in each frame picks up keys whose
 * press could not take effect, because a finger held the stick or the stick was hidden. The first
 * test therefore runs no frames between its key events, and the second depends on them.
 */
#include "engine/input/KeyboardJoystick.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "support/SceneFixture.h"

#include <cmath>

namespace Velmora {
namespace {

class KeyboardJoystickTest : public Testing::SceneFixture {
protected:
    KeyboardJoystickTest() {
        stick.area = {{0.0f, 0.0f}, {800.0f, 400.0f}};
        Make("Keys").AddComponent<KeyboardJoystick>();
        Frames(1);
    }
    InputSystem& input() { return scene().System<InputSystem>(); }
    Joystick& stick = Make("Joystick").AddComponent<Joystick>();
};

TEST_F(KeyboardJoystickTest, KeysPressAndSteerTheStickAtOnce) {
    input().KeyDown(Key::W);
    EXPECT_TRUE(stick.isHeld());
    EXPECT_EQ(stick.heldPointerId(), KeyboardJoystick::pointerId);
    EXPECT_NEAR(stick.Direction().y, 1.0f, 1e-5f);

    input().KeyDown(Key::Right);
    // Two keys at right angles give a vector of length 1, so each axis is the square root of 0.5,
    // about 0.707, and diagonals are no stronger than straight pushes.
    const float diagonal = std::sqrt(0.5f);
    EXPECT_NEAR(stick.Direction().x, diagonal, 1e-5f);
    EXPECT_NEAR(stick.Direction().y, diagonal, 1e-5f);

    input().KeyDown(Key::Left); // cancels Right
    EXPECT_NEAR(stick.Direction().x, 0.0f, 1e-5f);
    // Left and Right are still down, but their sum is zero.
    input().KeyUp(Key::W);
    EXPECT_FALSE(stick.isHeld()) << "opposite keys cancel out to a release";
    input().KeyUp(Key::Right);
    // Left was down all along; lifting Right is enough to press the stick again, without a new key
    // press.
    EXPECT_NEAR(stick.Direction().x, -1.0f, 1e-5f);
    input().KeyUp(Key::Left);
    EXPECT_FALSE(stick.isHeld());
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

TEST_F(KeyboardJoystickTest, AFingerOnTheStickWinsAndKeysResumeAfterAHide) {
    input().PointerDown(7, {100.0f, 100.0f});
    input().KeyDown(Key::S);
    EXPECT_EQ(stick.heldPointerId(), 7);
    // The finger has not moved, so the direction is zero; had S taken effect, y would be -1.
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
    input().PointerUp(7, {100.0f, 100.0f});
    Frames(1);
    EXPECT_NEAR(stick.Direction().y, -1.0f, 1e-5f) << "the frame's re-sync picks the held key up";

    stick.gameObject().SetActive(false);
    Frames(1);
    // S is still down, so this frame's sync must not press a hidden stick.
    EXPECT_FALSE(stick.isHeld());
    stick.gameObject().SetActive(true);
    Frames(1);
    EXPECT_NEAR(stick.Direction().y, -1.0f, 1e-5f);
}

} // namespace
} // namespace Velmora
