/*
 * Saves RGBA frames as PNG files, picks unused names for them and judges from a sample of pixels
 * whether a frame shows anything.
 */
#include "app/window/Screenshot.h"

#include <cstdlib>
#include <set>
#include <stb_image_write.h>

namespace CoffeeShop::Window {

bool WritePng(const std::filesystem::path& path, const std::vector<unsigned char>& rgba, int width,
              int height) {
    // A folder that can't be made raises no exception here; the PNG write then fails and returns
    // false.
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool HasContent(const std::vector<unsigned char>& rgba) {
    std::set<unsigned> colours;
    // Samples every 97th pixel and ignores alpha. Nine distinct colours must turn up, so an image
    // with eight or fewer counts as blank.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 97) {
        colours.insert(static_cast<unsigned>(rgba[i]) << 16 | static_cast<unsigned>(rgba[i + 1]) << 8 |
                       rgba[i + 2]);
        if (colours.size() > 8) return true;
    }
    return false;
}

std::filesystem::path NewScreenshotPath(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string base = std::string("coffee-shop-") + stamp;
    std::filesystem::path path = folder / (base + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (base + "-" + std::to_string(n) + ".png");
    return path;
}

} // namespace CoffeeShop::Window
