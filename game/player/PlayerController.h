#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

class FreeJoystick;
class PlayerMovement;

// Steers the player from the joystick every frame and turns the first touch into the start of the game.
class PlayerController : public Velmora::Component {
public:
    Velmora::Ref<FreeJoystick> joystick;   // the scene's single one, found at creation
    Velmora::Ref<PlayerMovement> movement; // on the same object, found at creation
    glm::vec2 direction{0.0f, 0.0f};       // this frame's joystick direction

    PlayerController();

    bool IsJoystickMoving() const;
    // The next touch of the joystick starts the game through the scene's ActionToStart, once.
    void StartGameAction();

protected:
    void Awake() override;
    void Update() override;

private:
    Velmora::ScopedConnection startConnection_;
};
