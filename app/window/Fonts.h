#pragma once

#include <memory>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace CoffeeShop::Window {

// The UI font rasterised at a ladder of sizes so text is drawn from glyphs at least as large as it shows
// (crisp, never upscaled), at `scale` pixels per point. Building it takes tens of milliseconds and needs
// neither GL nor an ImGui context, so it may run on any thread while no ImGui context exists. The first
// size (18 points) is ImGui's default font; without the font file the atlas holds ImGui's own font only.
// Sizes above 22 points hold printable ASCII only (all the game writes), the others Latin-1.
class UiFonts {
public:
    explicit UiFonts(float scale);
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    float scale() const { return scale_; }
    // To create the ImGui context on (ImGui::CreateContext); it stays this object's.
    ImFontAtlas* atlas() const { return atlas_.get(); }
    // Makes these the fonts FontFor picks from, for the ImGui context created on atlas().
    void Use() const;

private:
    friend ImFont* FontFor(float size);
    struct Size {
        float points;
        ImFont* font;
    };
    float scale_;
    std::vector<char> file_; // the atlas reads glyphs from it while building
    std::unique_ptr<ImFontAtlas> atlas_;
    std::vector<Size> sizes_;
};

// The font in use to draw text of `size` points with: the smallest at least that large (else the largest),
// or ImGui's current font when none is in use.
ImFont* FontFor(float size);

} // namespace CoffeeShop::Window
