/*
 * Draws each held on-screen joystick as a base circle with a smaller handle, skipping those that
 * are disabled, inactive or steered by keys. Positions are turned from the engine's upward y to
 * ImGui's downward y on the way.
 */
#include "app/ui/JoystickView.h"

#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/input/KeyboardJoystick.h"

#include <imgui.h>

namespace CoffeeShop::Ui {

void DrawJoystick(const Velmora::Scene& scene, float screenHeight, std::optional<int> faintPointerId) {
    for (const Velmora::Joystick* stick : scene.FindObjectsOfType<Velmora::Joystick>()) {
        if (!stick->enabled() || !stick->background.active || !stick->isHeld() ||
            stick->heldPointerId() == Velmora::KeyboardJoystick::pointerId)
            continue;
        const glm::vec2 c = stick->BaseCenter();
        const float radius = stick->background.size.x * 0.5f;
        ImDrawList& dl = *ImGui::GetBackgroundDrawList();
        // At a screen height of 720, a base at y 100 is drawn at 620. The handle's offset is
        // subtracted for the same reason: 30 up gives 590.
        const ImVec2 centre(c.x, screenHeight - c.y);
        const ImVec2 handle(centre.x + stick->handlePosition.x, centre.y - stick->handlePosition.y);
        // An empty faintPointerId equals no pointer id, so every stick is then drawn solid.
        if (stick->heldPointerId() == faintPointerId) {
            dl.AddCircle(centre, radius, IM_COL32(255, 255, 255, 45), 48, 2.0f);
            dl.AddCircle(handle, radius * 0.4f, IM_COL32(255, 255, 255, 60), 32, 2.0f);
            continue;
        }
        dl.AddCircleFilled(centre, radius, IM_COL32(20, 20, 30, 70), 48);
        dl.AddCircle(centre, radius, IM_COL32(255, 255, 255, 140), 48, 3.0f);
        dl.AddCircleFilled(handle, radius * 0.4f, IM_COL32(255, 255, 255, 190), 32);
    }
}

} // namespace CoffeeShop::Ui
