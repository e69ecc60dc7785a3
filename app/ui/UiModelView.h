#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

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

// The screen boxes (ImGui pixels: min x, min y, max x, max y) of the panels open on the screen canvases:
// their images that take a sixteenth of the screen or more, short of a backdrop over all of it, and their
// titles (texts of 48 pixels or more). Call after DrawUiModel in the same frame, which lays the canvases out
// for the screen.
std::vector<glm::vec4> PanelBoxes(const Velmora::Scene& scene, float screenWidth, float screenHeight);

// Markup such as <b> or <color=#ff0000> removed, for drawing rich text plainly.
std::string StripTags(const std::string& text);

} // namespace CoffeeShop::Ui
