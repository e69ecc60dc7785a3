/*
 * Steers a small hand-built player with a simulated finger or key and checks walking, facing, the
 * start of the game and the saved pose. A touch goes from the input system to the joystick, whose
 * deflection the movement turns into a walk relative to the camera; the first touch also starts
 * the game. The pointer calls reach the joystick at once, but the character moves only when frames
 * run, so the tests separate what holds right after a call from what needs a frame.
 */
#include "engine/animation/AnimatorPresets.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyboardJoystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Animations/AnimationControllerCarrier.h"
#include "framework/Gameplay/ActionToStart.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Saving/StateAccess.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace {

using Velmora::Testing::EventWatcher;

constexpr float kPitch = 30.0f; // the camera looks down at the floor by this much
constexpr glm::vec2 kCentre{640.0f, 360.0f};

class PlayerControlTest : public Velmora::Testing::SceneFixture {
protected:
    // The deferral lasts until the constructor ends, so components wake when the whole set is in
    // place, including the dust effect that the movement is given last. The joystick accepts
    // touches in the full 1280 x 720 area.
    PlayerControlTest() {
        auto build = scene().DeferAwake();
        gameplay = &Make("Managers").AddComponent<Velmora::Managers::GameplayManager>();
        startScreen = &Make("StartScreen");
        startScreen->AddComponent<Velmora::Gameplay::ActionToStart>();
        Velmora::GameObject& cam = Make("Camera", {0.0f, 10.0f, -10.0f});
        cam.AddComponent<Velmora::Camera>();
        cam.transform().SetEulerAngles({kPitch, 0.0f, 0.0f});

        joystick = &Make("Joystick").AddComponent<FreeJoystick>();
        joystick->area = {{0.0f, 0.0f}, {1280.0f, 720.0f}};
        joystick->handleRange = 100.0f;

        Velmora::GameObject& player = Make("Player");
        player.AddComponent<Velmora::CharacterController>();
        animator = &player.AddComponent<Velmora::Animator>();
        animator->SetController(Velmora::AnimatorPresets::Character());
        player.AddComponent<Velmora::Animations::AnimationControllerCarrier>();
        movement = &player.AddComponent<PlayerMovement>();
        controller = &player.AddComponent<PlayerController>();
        effect = &Make("Dust", {}, &player.transform());
        movement->movementEffect = &effect->AddComponent<Velmora::ParticleSystem>();
    }

    Velmora::InputSystem& input() { return scene().System<Velmora::InputSystem>(); }
    Velmora::Transform& player() { return movement->transform(); }
    // A finger on the joystick at a deflection of `stick` (handle range 100 px).
    void Hold(glm::vec2 stick) {
        // The finger lands first and then moves, because the deflection is its distance from where
        // it landed divided by the handle range: a stick of 0.5 is a move of 50 pixels.
        input().PointerDown(1, kCentre);
        input().PointerMove(1, kCentre + stick * 100.0f);
    }
    void Lift() { input().PointerUp(1, kCentre); }

    Velmora::Managers::GameplayManager* gameplay = nullptr;
    Velmora::GameObject* startScreen = nullptr;
    FreeJoystick* joystick = nullptr;
    Velmora::Animator* animator = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerController* controller = nullptr;
    Velmora::GameObject* effect = nullptr;
};

TEST_F(PlayerControlTest, DeflectionOfOneTenthCountsAsReleased) {
    Frames(1);
    Hold({0.1f, 0.0f});
    Frames(10);
    // The joystick itself reports movement at this deflection; it is the walking, turning and dust
    // that treat a tenth as released.
    EXPECT_TRUE(controller->IsJoystickMoving());
    EXPECT_EQ(player().position(), glm::vec3(0.0f));
    EXPECT_NEAR(player().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_FALSE(effect->activeSelf());

    // Eleven pixels are a deflection of 0.11, just over the threshold. The same finger moves on,
    // so no new press is needed to begin walking.
    input().PointerMove(1, kCentre + glm::vec2(11.0f, 0.0f));
    Frames(10);
    EXPECT_GT(player().position().x, 0.0f);
    // A yaw of 90 degrees faces along positive x, which is right on the stick.
    EXPECT_NEAR(player().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(effect->activeSelf());
}

TEST_F(PlayerControlTest, FullStickRightWalksAtSpeedAndUpAtSpeedTimesCosPitch) {
    movement->SetSpeed(4.0f);
    Frames(1);
    Hold({1.0f, 0.0f});
    Seconds(1.0f);
    EXPECT_NEAR(player().position().x, 4.0f, 0.08f);
    EXPECT_NEAR(player().position().z, 0.0f, 1e-4f);
    EXPECT_GT(animator->GetFloat("forward"), 0.5f) << "locomotion follows the stick";
    EXPECT_EQ(animator->currentStateName(), "Walk");

    Lift();
    Frames(1);
    // The second walk is measured from here, since the first one has already carried the player
    // about four units to the right.
    const glm::vec3 stopped = player().position();
    input().PointerDown(1, kCentre);
    input().PointerMove(1, kCentre + glm::vec2(0.0f, 100.0f));
    Seconds(1.0f);
    // Pushing up walks away from a camera tilted by 30 degrees, which shortens the step: 4 x cos
    // 30 is about 3.46 units in the second. Sideways the tilt has no effect, so the walk to the
    // right covers the full 4.
    const float expected = 4.0f * std::cos(glm::radians(kPitch));
    EXPECT_NEAR(player().position().z - stopped.z, expected, 0.08f);
    EXPECT_NEAR(player().position().x, stopped.x, 1e-4f);

    Lift();
    Frames(5);
    EXPECT_NEAR(player().eulerAngles().y, 0.0f, 1e-3f) << "released, it keeps facing its last way";
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(PlayerControlTest, OnlyTheFirstTouchStartsTheGame) {
    // Watching begins before the first frame, so a start that came too early would be counted too.
    EventWatcher<> started(gameplay->onGameStarted);
    Velmora::Testing::LogCapture log;
    Frames(1);
    EXPECT_EQ(joystick->onJoystick.subscriberCount(), 1u);
    Hold({0.5f, 0.0f});
    // No frame has run since the press, so the handler starts the game and unsubscribes while the
    // joystick's event is still being raised. The event has to tolerate losing a subscriber during
    // its own call.
    EXPECT_EQ(joystick->onJoystick.subscriberCount(), 0u) << "the start handler let go after the start";
    Frames(1);
    EXPECT_GT(player().position().x, 0.0f) << "the character steers before and after the start";
    Lift();
    // A second, separate touch: it must not raise the start event again.
    Hold({0.0f, 0.5f});
    Lift();
    EXPECT_EQ(started.count(), 1u);
    EXPECT_TRUE(gameplay->IsGameRunning());
    EXPECT_FALSE(startScreen->activeSelf());
    EXPECT_EQ(log.Count(Velmora::LogLevel::Error), 0);
}

TEST_F(PlayerControlTest, KeysCountAsTheFirstTouch) {
    scene().CreateObject("Keys").AddComponent<Velmora::KeyboardJoystick>();
    EventWatcher<> started(gameplay->onGameStarted);
    Frames(1);
    // The key is held for several frames because the keyboard joystick has to turn it into a
    // deflection before the character can walk. It must count as one touch, not one for each
    // frame.
    input().KeyDown(Velmora::Key::D);
    Frames(6);
    input().KeyUp(Velmora::Key::D);
    EXPECT_EQ(started.count(), 1u);
    EXPECT_GT(player().position().x, 0.0f);
}

TEST_F(PlayerControlTest, HideWhileHeldStopsTheCharacterAndShowReturnsItReleased) {
    Frames(1);
    Hold({1.0f, 0.0f});
    Frames(3);
    ASSERT_TRUE(joystick->background.active);
    joystick->Hide();
    EXPECT_FALSE(joystick->background.active);
    EXPECT_FALSE(joystick->IsMoving());
    Frames(1);
    // Taken one frame after hiding, when the character must have stopped; the exact comparison
    // after five more frames allows no drift at all.
    const glm::vec3 held = player().position();
    Frames(5);
    EXPECT_EQ(player().position(), held);
    EXPECT_FALSE(effect->activeSelf());

    // A finger that stayed down through Hide no longer belongs to the joystick, so showing it
    // again must not resume the walk.
    input().PointerMove(1, kCentre + glm::vec2(100.0f, 0.0f)); // the same finger, still down
    joystick->Show();
    Frames(2);
    EXPECT_TRUE(joystick->gameObject().activeSelf());
    EXPECT_FALSE(joystick->IsMoving());
    EXPECT_EQ(player().position(), held);
}

TEST_F(PlayerControlTest, RestoredPoseIsPressedBackToTheFloor) {
    Frames(1);
    movement->RestoreState({{1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f}});
    EXPECT_FLOAT_EQ(player().position().y, 2.0f) << "restoring only stores the pose";
    // The first frame after a restore gives up the stored height, 2 down to 0, and keeps x, z and
    // the facing.
    Frames(1);
    EXPECT_FLOAT_EQ(player().position().x, 1.0f);
    EXPECT_FLOAT_EQ(player().position().y, 0.0f);
    EXPECT_FLOAT_EQ(player().position().z, 3.0f);
    EXPECT_NEAR(player().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(PlayerControlTest, CaptureThenRestoreReturnsTheSamePlaceAndFacing) {
    Frames(1);
    // The stick (-0.6, 0.8) has length 1, so this is a full push on a slant, leaving a place and a
    // facing that differ from the defaults on both axes.
    Hold({-0.6f, 0.8f});
    Seconds(0.5f);
    Lift();
    Frames(1);
    // Captured after lifting and one more frame, when the player stands still on the floor. The
    // frame after the restore therefore has no height to correct, and the place can be compared
    // exactly.
    const Velmora::Serialization::StateValue saved = movement->CaptureState();
    const glm::vec3 place = player().position();
    const glm::quat facing = player().rotation();

    Hold({1.0f, 0.0f});
    Seconds(0.5f);
    Lift();
    movement->RestoreState(saved);
    Frames(1);
    EXPECT_EQ(player().position(), place);
    EXPECT_LT(Velmora::Rotation::Angle(player().rotation(), facing), 1e-2f);
}

TEST_F(PlayerControlTest, DamagedStatesChangeNothingTheyCannotRead) {
    namespace Sv = Velmora::Saving;
    using Velmora::Serialization::Record;
    Frames(1);
    // A known pose that differs from the origin, so a damaged state that reset the player would be
    // noticed.
    movement->RestoreState({{1.0f, 0.0f, 1.0f}, {0.0f, 90.0f, 0.0f}});
    // A value of the wrong kind, or a record of another type, throws. A record of the right type
    // with unreadable fields does not: those fields are passed over.
    EXPECT_THROW(movement->RestoreState(Velmora::Serialization::StateValue{std::int32_t{7}}), Sv::StateError);
    EXPECT_THROW(movement->RestoreState(Record{"EntityUnlocker+SaveData", {}}), Sv::StateError);

    Velmora::Testing::LogCapture log;
    const float nan = std::nanf("");
    movement->RestoreState(
        Record{PlayerMovement::MovementSaveData::kTypeName,
               {{"position", Sv::Vector3Field(Velmora::Utilities::SerializableVector3(nan, 0, 0))},
                {"rotation", nullptr}}});
    // Neither the NaN position nor the null rotation may reach the transform, so both keep the
    // pose restored above, and the log names the position.
    EXPECT_EQ(player().position(), glm::vec3(1.0f, 0.0f, 1.0f));
    EXPECT_NEAR(player().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("position"));
    EXPECT_EQ(movement->SaveKey(), Sv::FullTypeName(typeid(*movement)));
}

} // namespace
