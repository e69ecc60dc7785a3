#pragma once

#include "game/away/OfflineEarnings.h"

namespace Velmora {
class Scene;
}

// Adds the shop's clock (saved as entity "ShopClock") and the "Welcome back" panel over everything else.
void BuildTimeAway(Velmora::Scene& scene, const OfflineTuning& tuning, int billsPerProduct);
