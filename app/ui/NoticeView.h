#pragma once

namespace Velmora {
class Notices;
}

namespace CoffeeShop::Ui {

// Draws the platform's notices and toasts as small boxes near the top centre, below the balance, newest
// lowest. A click on a notice dismisses it (ImGui takes the click, so it never reaches the joystick); a
// toast takes no press, which goes to what lies under it. Ages the toasts by `dt` seconds. Call between
// ImGui's NewFrame and Render.
void DrawNotices(Velmora::Notices& notices, float screenWidth, float dt);

} // namespace CoffeeShop::Ui
