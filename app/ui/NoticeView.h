#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Velmora {
class Notices;
}

namespace CoffeeShop::Ui {

// Draws the platform's notices and toasts as small boxes near the top centre, below the balance, newest
// lowest. A click on a notice dismisses it (ImGui takes the click, so it never reaches the joystick); a
// toast takes no press, which goes to what lies under it. Ages the toasts by `dt` seconds. Call between
// ImGui's NewFrame and Render.
void DrawNotices(Velmora::Notices& notices, float screenWidth, float dt);

// Breaks `text` into lines no wider than `width` (as `measure` gives a line's width) after spaces, which it
// drops, and after path separators, so a file name in a path stays whole. Explicit line breaks stay; a
// piece wider than a line keeps a line of its own.
std::string WrapAtBreaks(std::string_view text, float width,
                         const std::function<float(std::string_view)>& measure);

} // namespace CoffeeShop::Ui
