/*
 * Loads the data of both shop parts, then registers the loading screen and the staged shop.
 */
#include "game/scene/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/LoadingScene.h"
#include "game/scene/ShopBuilder.h"
#include "game/scene/ShopPanels.h"

#include <utility>
#include <vector>

void RegisterGameScenes(Velmora::Platform& platform, const std::filesystem::path& assetsDir) {
    auto shop = std::make_shared<const ShopData>(LoadShopData(assetsDir / "shop"));
    auto panels = std::make_shared<const ShopPanelsData>(ShopPanelsData::Load(assetsDir));
    // Registration order sets the scene indices: the loading screen must come first, since its
    // level manager expects the shop at index 1.
    platform.scenes().AddScene(kLoadingSceneName, BuildLoadingScene);
    // Two build stages, one a frame, so that the loading bar shows the load going on.
    std::vector<Velmora::SceneManager::Builder> stages;
    // Each stage holds its own share of its data, which therefore outlives this function. The shop
    // stage precedes the panels.
    stages.emplace_back([shop](Velmora::Scene& scene) { BuildCoffeeShop(scene, *shop); });
    stages.emplace_back([panels](Velmora::Scene& scene) { BuildShopPanels(scene, *panels); });
    platform.scenes().AddStagedScene(kCoffeeShopSceneName, std::move(stages));
}
