#pragma once

namespace Velmora {
class Scene;
}

namespace CoffeeShop::Ui {

// Draws the scene's joystick base and handle while a pointer holds it, into ImGui's background list (so
// call it where it belongs among the UI: under the panels). A stick held by `faintPointerId` (the
// autopilot's finger) shows as a faint outline only: nobody's finger is there. Reads only.
void DrawJoystick(const Velmora::Scene& scene, float screenHeight, int faintPointerId = -1);

} // namespace CoffeeShop::Ui
