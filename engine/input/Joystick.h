#pragma once

#include "engine/input/PointerTarget.h"

#include <glm/vec2.hpp>

namespace Velmora {

// An on-screen joystick of the dynamic kind: a press anywhere in its area puts the base under the finger and
// shows it, dragging deflects the stick, release hides the base and centres the stick. One pointer steers it
// at a time; other pointers pressed meanwhile are ignored. Subclasses extend the handlers and call the base.
class Joystick : public PointerTarget {
public:
    // The screen area that takes presses, in pixels; a zero size means the whole screen.
    ScreenRect area;
    float handleRange = 100.0f; // pixels of drag from the base centre for a full deflection
    float deadZone = 0.0f;      // deflections of this length or less read as (0, 0)
    float moveThreshold = 1.0f; // a deflection beyond this drags the base along behind the finger

    // The base image, placed by anchors inside the area; plain data the front end draws.
    struct Base {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 anchoredPosition{0.0f}; // pixels from the anchor point (the middle of the anchors)
        glm::vec2 size{200.0f};           // pixels
        bool active = true;
    };
    Base background;
    glm::vec2 handlePosition{0.0f}; // pixels from the base centre

    // Each axis in [-1, 1], length at most 1, (0, 0) while not pressed.
    glm::vec2 Direction() const { return input_; }
    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    bool isHeld() const { return held_; }
    int heldPointerId() const { return pointerId_; } // meaningful while isHeld()

    ScreenRect screenArea() const;
    glm::vec2 BaseCenter() const; // screen pixels

    bool HitTest(glm::vec2 screenPosition) const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void Start() override;     // hides the base until the first press
    void OnDisable() override; // lets go, so a hidden stick never keeps steering

private:
    glm::vec2 AnchorPoint() const;
    void Release();

    glm::vec2 input_{0.0f};
    int pointerId_ = 0;
    bool held_ = false;
};

} // namespace Velmora
