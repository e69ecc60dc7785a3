/*
 * Reads the stick once per frame and hands its direction to the movement component. Separately, it
 * waits on the joystick's touch event to start the game, then drops that connection.
 */
#include "game/player/PlayerController.h"

#include "engine/core/Scene.h"
#include "framework/Gameplay/ActionToStart.h"
#include "framework/Managers/RequiredReference.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerMovement.h"

#include <stdexcept>

PlayerController::PlayerController() {
    RequestHooks(Velmora::HookUpdate);
}

void PlayerController::Awake() {
    joystick = scene().FindObjectOfType<FreeJoystick>();
    movement = GetComponent<PlayerMovement>();
    // Must follow the joystick lookup, because connecting to its event needs the reference.
    StartGameAction();
}

void PlayerController::StartGameAction() {
    FreeJoystick& stick = Velmora::Managers::RequiredReference(joystick, "PlayerController", "joystick");
    startConnection_ = stick.onJoystick.Connect([this] {
        auto* action = scene().FindObjectOfType<Velmora::Gameplay::ActionToStart>();
        if (!action) throw std::runtime_error("PlayerController: the scene has no ActionToStart");
        action->StartGame();
        // Comes last: if the action is absent, the throw leaves the connection in place and a
        // later touch tries again.
        startConnection_.Disconnect();
    });
}

bool PlayerController::IsJoystickMoving() const {
    return Velmora::Managers::RequiredReference(joystick, "PlayerController", "joystick").IsMoving();
}

void PlayerController::Update() {
    direction = Velmora::Managers::RequiredReference(joystick, "PlayerController", "joystick").Direction();
    Velmora::Managers::RequiredReference(movement, "PlayerController", "movement").Move(direction);
}
