#pragma once

#include <functional>
#include <string>

namespace Velmora {
class Scene;
}

namespace CoffeeShop::Ui {

// Draws the scene's UI model with Dear ImGui: screen-space canvases over the view and world-space canvases
// (labels above unlock spots, the angry bubble) at their projected places. Buttons become small ImGui windows
// so a press on them never reaches the joystick; a click calls Button::Click. Call between ImGui's NewFrame
// and Render. underScreen, when given, draws into ImGui's background list after the world-space canvases and
// before the screen-space ones (the HUD and the panels), so what it draws stays under every panel.
void DrawUiModel(Velmora::Scene& scene, float screenWidth, float screenHeight,
                 const std::function<void()>& underScreen = {});

// Markup such as <b> or <color=#ff0000> removed, for drawing rich text plainly.
std::string StripTags(const std::string& text);

} // namespace CoffeeShop::Ui
