#pragma once

namespace Velmora {
class Scene;
}

namespace CoffeeShop::Ui {

// Draws the scene's joystick base and handle (while shown) with ImGui's background list. Reads only.
void DrawJoystick(const Velmora::Scene& scene, float screenHeight);

} // namespace CoffeeShop::Ui
