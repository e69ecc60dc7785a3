#include "app/window/GlPreload.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

using namespace CoffeeShop::Window;

namespace {

// Any object loaded under that name, system's or not.
bool IsLoaded(const std::filesystem::path& path) {
    std::pair<std::string, bool> wanted{path.string(), false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            auto* w = static_cast<std::pair<std::string, bool>*>(out);
            if (info->dlpi_name && w->first == info->dlpi_name) w->second = true;
            return 0;
        },
        &wanted);
    return wanted.second;
}

} // namespace

// The list comes from the player's preferences file: only libraries the system installed are loaded (through
// a link too, as the file it names), and only while the preload lives. A root-owned copy under the temp
// folder is refused as well: anyone may write there, so it could be swapped before it loads.
TEST(GlPreloadTest, LoadsOnlyLibrariesNobodyElseMayChange) {
    const std::filesystem::path given = "/lib/x86_64-linux-gnu/libbz2.so.1.0";
    if (!std::filesystem::exists(given)) GTEST_SKIP() << "needs libbz2";
    const auto system = std::filesystem::canonical(given);
    ASSERT_FALSE(IsLoaded(system)) << "the test needs a library it has not loaded yet";
    const auto dir = std::filesystem::temp_directory_path() / ("gl-preload-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto kept = dir / "kept.so", open = dir / "open.so", link = dir / "link.so";
    for (const auto& copy : {kept, open})
        std::filesystem::copy_file(system, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(kept, std::filesystem::perms(0644));
    std::filesystem::permissions(open, std::filesystem::perms(0666));
    std::filesystem::create_symlink(system, link);
    {
        GlPreload preload({open.string(), kept.string(), "libbz2.so.1.0", (dir / "missing.so").string()});
        preload.Wait();
        EXPECT_FALSE(IsLoaded(open)) << "anyone may write it";
        EXPECT_FALSE(IsLoaded(kept)) << "anyone may replace it";
    }
    {
        GlPreload preload({link.string()});
        preload.Wait();
        EXPECT_TRUE(IsLoaded(system));
        const auto listed = LoadedSystemLibraries();
        EXPECT_NE(std::find(listed.begin(), listed.end(), system.string()), listed.end());
    }
    EXPECT_FALSE(IsLoaded(system)) << "unloaded with the preload";
    std::filesystem::remove_all(dir);
}

// A first start has no list: the guess is what a Mesa system loads for a window, and it passes the checks.
TEST(GlPreloadTest, AFirstStartGuessesMesasGlStack) {
    const auto guess = LikelyGlLibraries();
    const auto driver = std::find_if(guess.begin(), guess.end(),
                                     [](const std::string& p) { return p.ends_with("/dri/swrast_dri.so"); });
    if (driver == guess.end()) GTEST_SKIP() << "needs Mesa's DRI driver next to the GL dispatch library";
    EXPECT_NE(std::find_if(guess.begin(), guess.end(),
                           [](const std::string& p) { return p.ends_with("/libGL.so.1"); }),
              guess.end());
    GlPreload preload(guess);
    preload.Wait();
    EXPECT_TRUE(IsLoaded(std::filesystem::canonical(*driver)));
}
