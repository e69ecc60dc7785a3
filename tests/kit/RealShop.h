#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace Velmora {
class Platform;
}

// The game's own shop, loaded on a headless platform whose data folder is `dataDir`: the setup every test
// of the whole shop shares. With `panels`, the game's screens (store, leaderboard, menus) come with it.
struct RealShopOptions {
    std::uint64_t seed = 1;
    std::filesystem::path assets; // empty: the shipped assets
    bool panels = false;
};

std::unique_ptr<Velmora::Platform> OpenRealShop(const std::filesystem::path& dataDir,
                                                const RealShopOptions& options = {});
