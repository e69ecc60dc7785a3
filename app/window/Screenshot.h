#pragma once

#include <filesystem>
#include <vector>

namespace CoffeeShop::Window {

// RGBA rows, top row first. Returns false when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const std::vector<unsigned char>& rgba, int width,
              int height);

// True when the image is more than a single flat colour (a blank frame is a failed render).
bool HasContent(const std::vector<unsigned char>& rgba);

} // namespace CoffeeShop::Window
