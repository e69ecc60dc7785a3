#pragma once

#include <ctime>
#include <filesystem>
#include <vector>

namespace CoffeeShop::Window {

// RGBA rows, top row first. Returns false when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const std::vector<unsigned char>& rgba, int width,
              int height);

// True when the image is more than a single flat colour (a blank frame is a failed render).
bool HasContent(const std::vector<unsigned char>& rgba);

// A file in `folder` named for the local time `when` (coffee-shop-2026-12-25_14-03-07.png), with -2, -3...
// added while the name is taken: a screenshot never overwrites an earlier one.
std::filesystem::path NewScreenshotPath(const std::filesystem::path& folder, std::time_t when);

} // namespace CoffeeShop::Window
