#pragma once

#include "framework/Leaderboard/LeaderboardData.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Velmora {
class Scene;
namespace Store {
class StoreData;
}
} // namespace Velmora

// The shop's cosmetics store and leaderboard: their data (assets/store/items.json,
// assets/leaderboard/board.json), read and checked before any scene exists.
struct ShopPanelsData {
    std::shared_ptr<const Velmora::Store::StoreData> store;
    Velmora::Leaderboard::LeaderboardContent leaderboard;

    // Throws the data's own error (a std::runtime_error naming file and path).
    static ShopPanelsData Load(const std::filesystem::path& assetsDir);
};

// Adds both panels to a built coffee shop, with a "Store" and a "Leaderboard" button on its HUD. The store
// dresses the barista's body and cap. Call inside the shop's scene builder, after BuildCoffeeShop.
void BuildShopPanels(Velmora::Scene& scene, const ShopPanelsData& data);

// Presses the buttons that open "store", "leaderboard", "pause" or "settings" (for screenshots); false when
// one is missing.
bool OpenShopPanel(Velmora::Scene& scene, std::string_view panel);
