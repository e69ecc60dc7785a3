#pragma once

#include <filesystem>

namespace Velmora {
class Platform;
}

// The app's scene list: the loading screen (index 0), then the coffee shop with its cosmetics store and
// leaderboard (index 1, by the name kCoffeeShopSceneName). All data is read and checked first; bad data
// throws Velmora::Utilities::DataError before any scene is registered.
void RegisterGameScenes(Velmora::Platform& platform, const std::filesystem::path& assetsDir);
