#pragma once

#include <vector>

namespace Velmora {
class GameObject;
class Scene;
} // namespace Velmora

// The pause button on the HUD, the pause and settings panels, the reset confirmation and the "Paused"
// overlay. `panels` are the shop's other panels that Escape closes first, front-most first. Call after the
// shop and its panels are built.
void BuildShopMenus(Velmora::Scene& scene, const std::vector<Velmora::GameObject*>& panels);
