#pragma once

#include "game/away/OfflineEarnings.h"

namespace Velmora {
class GameObject;
class Scene;
} // namespace Velmora

// Adds the shop's clock (saved as entity "ShopClock") and the "Welcome back" panel over everything else.
// Returns the panel.
Velmora::GameObject& BuildTimeAway(Velmora::Scene& scene, const OfflineTuning& tuning, int billsPerProduct);
