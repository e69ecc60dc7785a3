#pragma once

#include <string>

namespace Velmora {
class Scene;
}

namespace CoffeeShop::Ui {

// Draws the scene's UI model with Dear ImGui: screen-space canvases over the view and world-space canvases
// (labels above unlock spots, the angry bubble) at their projected places. Buttons become small ImGui windows
// so a press on them never reaches the joystick; a click calls Button::Click. Call between ImGui's NewFrame
// and Render.
void DrawUiModel(Velmora::Scene& scene, float screenWidth, float screenHeight);

// Markup such as <b> or <color=#ff0000> removed, for drawing rich text plainly.
std::string StripTags(const std::string& text);

} // namespace CoffeeShop::Ui
