#pragma once

#include "game/scene/ShopData.h"

#include <filesystem>
#include <memory>

namespace Velmora {
class Platform;
}

// The build's scene list: the coffee shop, built from <assetsDir>/shop. The data is read and checked here,
// before any scene exists, so bad data stops the start (DataError) and never a half-built shop.
// Returns the data the scene is built from. `overrides` change values of the data files before they are
// checked (a balancing lab's tuning).
std::shared_ptr<const ShopData>
RegisterCoffeeShopScenes(Velmora::Platform& platform, const std::filesystem::path& assetsDir,
                         const Velmora::Utilities::DataOverrides& overrides = {});

inline constexpr const char* kCoffeeShopSceneName = "CoffeeShop";
