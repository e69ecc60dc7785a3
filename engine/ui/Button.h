#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Velmora {

// A pressable area. The window front end (or a test) calls Click() when the button is pressed.
class Button final : public Component {
public:
    bool interactable = true;
    Event<> onClick;

    // Raises onClick only while the button is interactable, enabled and on an active object; returns
    // whether it did.
    bool Click();
};

} // namespace Velmora
