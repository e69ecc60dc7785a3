/*
 * Carries a window rectangle between the preferences and the displays present now. Load reads the
 * four keys that Save writes, and rejects an incomplete set or a size that isn't positive. It
 * doesn't check displays, so a loaded position can be off-screen until FitTo returns an adjusted
 * copy.
 */
#include "app/window/WindowPlacement.h"

#include "engine/platform/Preferences.h"

#include <algorithm>

namespace CoffeeShop::Window {
namespace {
constexpr const char* kX = "window_x";
constexpr const char* kY = "window_y";
constexpr const char* kWidth = "window_width";
constexpr const char* kHeight = "window_height";
} // namespace

std::optional<Placement> Placement::Load(const Velmora::Preferences& p) {
    for (const char* key : {kX, kY, kWidth, kHeight})
        if (!p.HasKey(key)) return std::nullopt;
    Placement placement{p.GetInt(kX), p.GetInt(kY), p.GetInt(kWidth), p.GetInt(kHeight)};
    if (placement.width <= 0 || placement.height <= 0) return std::nullopt;
    return placement;
}

void Placement::Save(Velmora::Preferences& p) const {
    p.SetInt(kX, x);
    p.SetInt(kY, y);
    p.SetInt(kWidth, width);
    p.SetInt(kHeight, height);
}

std::optional<Placement> Placement::FitTo(const std::vector<Rect>& displays) const {
    if (displays.empty()) return std::nullopt;
    // Far edges are exclusive: with displays at 0 and 1920, each 1920 wide, x = 1920 is on the
    // second. The sums use long long because stored coordinates near the int limit would overflow.
    const auto displayAt = [&](long long px, long long py) -> const Rect* {
        for (const Rect& d : displays)
            if (px >= d.x && px < static_cast<long long>(d.x) + d.width && py >= d.y &&
                py < static_cast<long long>(d.y) + d.height)
                return &d;
        return nullptr;
    };
    const Rect* on = displayAt(static_cast<long long>(x) + width / 2, static_cast<long long>(y) + height / 2);
    if (!on) on = displayAt(x, y);
    const Rect& display = on ? *on : displays.front();
    Placement fitted = *this;
    // A display narrower than kMinWidth lowers the minimum to its own width, keeping clamp's
    // bounds in order: 640 wide gives 640.
    fitted.width = std::clamp(width, std::min(kMinWidth, display.width), std::max(display.width, 1));
    fitted.height = std::clamp(height, std::min(kMinHeight, display.height), std::max(display.height, 1));
    if (!on) {
        fitted.x = display.x + (display.width - fitted.width) / 2;
        fitted.y = display.y + (display.height - fitted.height) / 2;
    }
    // Wholly on its display, so its title bar can be reached.
    fitted.x = std::clamp(fitted.x, display.x, display.x + display.width - fitted.width);
    fitted.y = std::clamp(fitted.y, display.y, display.y + display.height - fitted.height);
    return fitted;
}

} // namespace CoffeeShop::Window
