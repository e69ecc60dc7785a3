#pragma once

#include <optional>
#include <vector>

namespace Velmora {
class Preferences;
}

namespace CoffeeShop::Window {

// Where the player's window stands, in screen points: kept in the preferences when the game closes and
// taken back at the next start, fitted to the displays there are now.
struct Placement {
    static constexpr int kMinWidth = 800, kMinHeight = 450; // below this the panels' text gets too small

    int x = 0, y = 0, width = 1280, height = 720;

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The stored placement, or none when there is none or it is damaged.
    static std::optional<Placement> Load(const Velmora::Preferences& preferences);
    void Save(Velmora::Preferences& preferences) const;
    // At least the minimum size, at most the size of the display its centre (else its top-left corner) is
    // on, and wholly on it; a window on no display now (one that was unplugged) goes to the middle of the
    // first. None without displays.
    std::optional<Placement> FitTo(const std::vector<Rect>& displays) const;
};

} // namespace CoffeeShop::Window
