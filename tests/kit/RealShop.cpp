/*
 * Starts a platform on the caller's data folder, seeds its scenes, registers the scene set the
 * options ask for and loads the coffee shop before handing ownership to the caller.
 */
#include "kit/RealShop.h"

#include "engine/platform/Platform.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/GameScenes.h"

std::unique_ptr<Velmora::Platform> OpenRealShop(const std::filesystem::path& dataDir,
                                                const RealShopOptions& options) {
    Velmora::PlatformOptions platformOptions;
    platformOptions.dataPath = dataDir;
    auto platform = std::make_unique<Velmora::Platform>(std::move(platformOptions));
    platform->scenes().SetSeed(options.seed);
    const std::filesystem::path assets = options.assets.empty() ? COFFEE_SHIPPED_ASSETS : options.assets;
    if (options.panels)
        RegisterGameScenes(*platform, assets);
    else
        RegisterCoffeeShopScenes(*platform, assets);
    // Loads by name, so the scenes must already be registered.
    platform->scenes().LoadScene(kCoffeeShopSceneName);
    return platform;
}
