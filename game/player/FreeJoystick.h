#pragma once

#include "engine/core/Event.h"
#include "engine/input/Joystick.h"

#include <glm/vec2.hpp>

// The player's joystick: a dynamic joystick whose hidden base waits at centerAnchor, with show and hide for
// the tutorial's camera moves and a callback on every touch.
class FreeJoystick : public Velmora::Joystick {
public:
    glm::vec2 centerAnchor{0.5f, 0.5f}; // fractions of the joystick area
    Velmora::Event<> onJoystick;        // raised on every touch, after the base handling

    FreeJoystick();

    bool IsMoving() const;
    void Show();
    // Also lets go at once, so the character stops in the next frame.
    void Hide();

    void OnPointerDown(const Velmora::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;
};
