#include "app/window/GlPreload.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace CoffeeShop::Window;

namespace {

bool IsLoaded(const std::filesystem::path& path) {
    const auto loaded = LoadedSystemLibraries();
    return std::find(loaded.begin(), loaded.end(), path.string()) != loaded.end();
}

} // namespace

// The list comes from the player's preferences file: only libraries the system installed are loaded, and
// only while the preload lives.
TEST(GlPreloadTest, LoadsOnlyLibrariesNobodyElseMayWrite) {
    const std::filesystem::path library = "/lib/x86_64-linux-gnu/libbz2.so.1.0";
    if (geteuid() != 0 || !std::filesystem::exists(library))
        GTEST_SKIP() << "needs root, whose copies count as the system's, and libbz2";
    const auto dir = std::filesystem::temp_directory_path() / ("gl-preload-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto kept = dir / "kept.so", open = dir / "open.so";
    for (const auto& copy : {kept, open})
        std::filesystem::copy_file(library, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(kept, std::filesystem::perms(0644));
    std::filesystem::permissions(open, std::filesystem::perms(0666));
    {
        GlPreload preload({open.string(), "libbz2.so.1.0", (dir / "missing.so").string(), kept.string()});
        preload.Wait();
        EXPECT_TRUE(IsLoaded(kept));
        EXPECT_FALSE(IsLoaded(open)) << "anyone may write it";
    }
    EXPECT_FALSE(IsLoaded(kept)) << "unloaded with the preload";
    std::filesystem::remove_all(dir);
}
