#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>

namespace Velmora {
class Notices;
}

namespace CoffeeShop::Ui {

// Draws the platform's notices and toasts as small boxes near the top centre, below the balance, newest
// lowest; where an open panel lies there (`panels`, screen boxes as PanelBoxes gives them), next to it
// instead (see PlaceNotices), so they never hide its title. A click on a notice dismisses it (ImGui takes
// the click, so it never reaches the joystick); a toast takes no press, which goes to what lies under it.
// Ages the toasts by `dt` seconds. Call between ImGui's NewFrame and Render.
void DrawNotices(Velmora::Notices& notices, float screenWidth, float screenHeight, float dt,
                 std::span<const glm::vec4> panels = {});

// Where the stack of notices starts (ImGui pixels, y down), in a column of `width` across the screen's
// middle: under the balance, unless a panel covers that place; then just under the highest panel that
// leaves room below it for a one-line box clear of the others. When none does, under the balance.
float PlaceNotices(float screenWidth, float screenHeight, float width, std::span<const glm::vec4> panels);

// Breaks `text` into lines no wider than `width` (as `measure` gives a line's width) after spaces, which it
// drops, and after path separators, so a file name in a path stays whole. Explicit line breaks stay; a
// piece wider than a line keeps a line of its own.
std::string WrapAtBreaks(std::string_view text, float width,
                         const std::function<float(std::string_view)>& measure);

} // namespace CoffeeShop::Ui
