#pragma once

#include "engine/core/Component.h"
#include "engine/input/InputEvent.h"

namespace Velmora {

// A component that takes pointer presses in part of the screen. While it is enabled on an active object the
// scene's InputSystem offers it presses that fall on it; the one that takes a press keeps that pointer
// (its moves and its release) until the pointer is lifted or the target is disabled.
class PointerTarget : public Component {
public:
    int sortOrder = 0; // higher is on top; among equals the target enabled last is on top

    virtual bool HitTest(glm::vec2 screenPosition) const = 0;

    // The handlers are public so that input drivers and subclasses can call them directly.
    virtual void OnPointerDown(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Velmora
