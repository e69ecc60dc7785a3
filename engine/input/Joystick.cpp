/*
 * Turns one pointer's press and drags into a stick deflection. A press puts the base under the
 * finger and then runs the drag code on the same data, so one calculation serves both. Lifting the
 * pointer and disabling the component both end in the same reset.
 */
#include "engine/input/Joystick.h"

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"

#include <glm/geometric.hpp>

namespace Velmora {

ScreenRect Joystick::screenArea() const {
    // Both sides must be positive; otherwise the whole screen is used.
    if (area.size.x > 0.0f && area.size.y > 0.0f) return area;
    return {{0.0f, 0.0f}, scene().System<InputSystem>().screenSize};
}

glm::vec2 Joystick::AnchorPoint() const {
    const ScreenRect r = screenArea();
    return r.min + r.size * (background.anchorMin + background.anchorMax) * 0.5f;
}

glm::vec2 Joystick::BaseCenter() const {
    return AnchorPoint() + background.anchoredPosition;
}

bool Joystick::HitTest(glm::vec2 screenPosition) const {
    return screenArea().Contains(screenPosition);
}

void Joystick::Start() {
    background.active = false;
}

void Joystick::OnDisable() {
    PointerTarget::OnDisable();
    Release();
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    if (held_ && data.pointerId != pointerId_) return;
    held_ = true;
    pointerId_ = data.pointerId;
    // BaseCenter adds the anchor point back, so the base centre lands exactly on the finger.
    background.anchoredPosition = data.position - AnchorPoint();
    background.active = true;
    OnDrag(data);
}

void Joystick::OnDrag(const PointerEventData& data) {
    if (!held_ || data.pointerId != pointerId_) return;
    // A range of zero or less becomes one pixel, which keeps the division defined.
    const float range = handleRange > 0.0f ? handleRange : 1.0f;
    glm::vec2 in = (data.position - BaseCenter()) / range;
    const float magnitude = glm::length(in);
    // With range 100 and threshold 1, a finger 150 pixels away has magnitude 1.5, so the base
    // moves 50 pixels and the deflection is cut to length 1 below.
    if (magnitude > moveThreshold) {
        // The base follows so the finger stays moveThreshold deflections away from it.
        background.anchoredPosition += in / magnitude * (magnitude - moveThreshold) * range;
    }
    if (magnitude <= deadZone || magnitude == 0.0f)
        in = {0.0f, 0.0f};
    else if (magnitude > 1.0f)
        in /= magnitude;
    input_ = in;
    handlePosition = in * range;
}

void Joystick::OnPointerUp(const PointerEventData& data) {
    if (held_ && data.pointerId != pointerId_) return;
    Release();
}

void Joystick::Release() {
    held_ = false;
    background.active = false;
    input_ = {0.0f, 0.0f};
    handlePosition = {0.0f, 0.0f};
}

} // namespace Velmora
