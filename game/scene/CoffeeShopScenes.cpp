/*
 * Loads the shop data and registers one scene whose builder reads it.
 */
#include "game/scene/CoffeeShopScenes.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/scene/ShopBuilder.h"

std::shared_ptr<const ShopData> RegisterCoffeeShopScenes(Velmora::Platform& platform,
                                                         const std::filesystem::path& assetsDir,
                                                         const Velmora::Utilities::DataOverrides& overrides) {
    auto data = std::make_shared<const ShopData>(LoadShopData(assetsDir / "shop", overrides));
    // The builder holds its own share of the data, so the scene can be built after the caller
    // drops the returned pointer.
    platform.scenes().AddScene(kCoffeeShopSceneName,
                               [data](Velmora::Scene& scene) { BuildCoffeeShop(scene, *data); });
    return data;
}
