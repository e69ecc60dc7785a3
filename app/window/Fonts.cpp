#include "app/window/Fonts.h"

#include <filesystem>
#include <imgui.h>
#include <vector>

namespace CoffeeShop::Window {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// About a quarter apart: drawing shrinks glyphs by at most that much. The default comes first.
constexpr float kSizes[] = {18.0f, 12.0f, 14.0f, 22.0f, 28.0f, 36.0f, 46.0f, 60.0f, 80.0f, 104.0f};

struct Loaded {
    float points;
    ImFont* font;
};
std::vector<Loaded> loaded;
float loadedScale = 1.0f;

} // namespace

bool LoadFonts(float scale) {
    loaded.clear();
    if (!std::filesystem::exists(kFont)) return false;
    ImGuiIO& io = ImGui::GetIO();
    loadedScale = scale > 0.0f ? scale : 1.0f;
    for (const float points : kSizes) {
        ImFontConfig config;
        config.OversampleH = 1; // rasterised at the drawn size, oversampling buys nothing
        config.PixelSnapH = true;
        if (ImFont* font = io.Fonts->AddFontFromFileTTF(kFont, points * loadedScale, &config))
            loaded.push_back({points, font});
    }
    io.FontGlobalScale = 1.0f / loadedScale;
    return !loaded.empty();
}

ImFont* FontFor(float size) {
    const Loaded* best = nullptr; // the smallest at least `size`
    const Loaded* largest = nullptr;
    for (const Loaded& l : loaded) {
        if (!largest || l.points > largest->points) largest = &l;
        if (l.points >= size && (!best || l.points < best->points)) best = &l;
    }
    if (best) return best->font;
    return largest ? largest->font : ImGui::GetFont();
}

} // namespace CoffeeShop::Window
