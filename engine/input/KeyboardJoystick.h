#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"

#include <glm/vec2.hpp>

namespace Velmora {

class InputSystem;
class Joystick;

// Desktop steering: WASD and the arrow keys press and drag the joystick as a finger would (through its own
// pointer handlers, so a subclass sees a key press as a touch). It acts at once on every key change and
// re-syncs every frame, so keys still held after the joystick was hidden and shown steer again. While a real
// finger holds the joystick, the keys are ignored.
class KeyboardJoystick final : public Component {
public:
    static constexpr int pointerId = -1; // the keyboard's pretend finger
    Ref<Joystick> joystick;              // the scene's first Joystick unless set before creation

    KeyboardJoystick();

    // The held keys' direction: unit length or (0, 0).
    static glm::vec2 KeyDirection(const InputSystem& input);

protected:
    void Awake() override;
    void Update() override;

private:
    void Sync();
};

} // namespace Velmora
