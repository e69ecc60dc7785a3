/*
 * Plays a pretend finger on a joystick from the held keys. Key changes and frame updates run the
 * same sync step, which presses, drags or releases according to the wanted direction and who holds
 * the joystick. It keeps no held flag of its own but asks the joystick.
 */
#include "engine/input/KeyboardJoystick.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"

#include <exception>
#include <glm/geometric.hpp>
#include <string>

namespace Velmora {

KeyboardJoystick::KeyboardJoystick() {
    RequestHooks(HookUpdate);
}

glm::vec2 KeyboardJoystick::KeyDirection(const InputSystem& input) {
    glm::vec2 d{0.0f};
    if (input.IsKeyHeld(Key::D) || input.IsKeyHeld(Key::Right)) d.x += 1.0f;
    if (input.IsKeyHeld(Key::A) || input.IsKeyHeld(Key::Left)) d.x -= 1.0f;
    if (input.IsKeyHeld(Key::W) || input.IsKeyHeld(Key::Up)) d.y += 1.0f;
    if (input.IsKeyHeld(Key::S) || input.IsKeyHeld(Key::Down)) d.y -= 1.0f;
    // Opposite keys cancel to zero, which must not be normalized; W with D gives about (0.71,
    // 0.71).
    return d == glm::vec2(0.0f) ? d : glm::normalize(d);
}

void KeyboardJoystick::Awake() {
    if (!joystick) joystick = scene().FindObjectOfType<Joystick>();
    Listen(scene().System<InputSystem>().onKey, [this](Key, bool) {
        try {
            Sync();
        } catch (const std::exception& e) {
            Log::Error("KeyboardJoystick on '" + gameObject().name + "': " + e.what());
        }
    });
}

void KeyboardJoystick::Update() {
    Sync();
}

void KeyboardJoystick::Sync() {
    Joystick* j = joystick.Get();
    if (!j || !j->isActiveAndEnabled() || !isActiveAndEnabled()) return;
    const glm::vec2 dir = KeyDirection(scene().System<InputSystem>());
    // The pointer id tells the keyboard's own press from a real finger's.
    const bool ours = j->isHeld() && j->heldPointerId() == pointerId;
    if (dir == glm::vec2(0.0f)) {
        if (ours) j->OnPointerUp({pointerId, j->BaseCenter(), j->BaseCenter(), {0.0f, 0.0f}});
        return;
    }
    if (j->isHeld() && !ours) return;
    if (!ours) {
        const glm::vec2 centre = j->screenArea().center();
        j->OnPointerDown({pointerId, centre, centre, {0.0f, 0.0f}});
    }
    // Read after the press, which has just moved the base; one handleRange away from its centre is
    // a full deflection.
    const glm::vec2 target = j->BaseCenter() + dir * j->handleRange;
    j->OnDrag({pointerId, target, target, {0.0f, 0.0f}});
}

} // namespace Velmora
