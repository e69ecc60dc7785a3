#pragma once

#include <optional>

namespace Velmora {
class Scene;
}

namespace CoffeeShop::Ui {

// Draws the scene's joystick base and handle while a pointer holds it, into ImGui's background list (so
// call it where it belongs among the UI: under the panels). A stick held by `faintPointerId` (the
// autopilot's finger) shows as a faint outline only: nobody's finger is there. One steered by the keys
// shows nothing: the player's hands are on the keyboard, not on the screen. Reads only.
void DrawJoystick(const Velmora::Scene& scene, float screenHeight,
                  std::optional<int> faintPointerId = std::nullopt);

} // namespace CoffeeShop::Ui
