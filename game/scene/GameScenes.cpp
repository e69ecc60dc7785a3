#include "game/scene/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/LoadingScene.h"
#include "game/scene/ShopBuilder.h"
#include "game/scene/ShopPanels.h"

void RegisterGameScenes(Velmora::Platform& platform, const std::filesystem::path& assetsDir) {
    auto shop = std::make_shared<const ShopData>(LoadShopData(assetsDir / "shop"));
    auto panels = std::make_shared<const ShopPanelsData>(ShopPanelsData::Load(assetsDir));
    platform.scenes().AddScene(kLoadingSceneName, BuildLoadingScene);
    platform.scenes().AddScene(kCoffeeShopSceneName, [shop, panels](Velmora::Scene& scene) {
        BuildCoffeeShop(scene, *shop);
        BuildShopPanels(scene, *panels);
    });
}
