/*
 * Layers showing, hiding and touch notification over the base joystick, which supplies the
 * direction read here.
 */
#include "game/player/FreeJoystick.h"

#include "engine/core/GameObject.h"

#include <glm/geometric.hpp>

FreeJoystick::FreeJoystick() {
    RequestHooks(Velmora::HookUpdate);
}

bool FreeJoystick::IsMoving() const {
    return glm::length(Direction()) > 0.0f;
}

void FreeJoystick::Show() {
    gameObject().SetActive(true);
}

void FreeJoystick::Hide() {
    gameObject().SetActive(false);
    // Makes up a release for the held pointer, so hiding ends the drag without waiting for the
    // finger to lift.
    OnPointerUp({heldPointerId(), BaseCenter(), BaseCenter(), {0.0f, 0.0f}});
}

void FreeJoystick::OnPointerDown(const Velmora::PointerEventData& data) {
    Joystick::OnPointerDown(data);
    if (onJoystick.subscriberCount() > 0) onJoystick.Raise();
}

void FreeJoystick::Start() {
    // Set before the base Start so that it already runs with these anchors.
    background.anchorMin = centerAnchor;
    background.anchorMax = centerAnchor;
    Joystick::Start();
}

void FreeJoystick::Update() {
    if (!background.active && glm::length(Direction()) > 0.0f) background.active = true;
}
