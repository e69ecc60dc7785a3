#pragma once

struct ImFont;

namespace CoffeeShop::Window {

// The UI font, rasterised at a ladder of sizes so text is drawn from glyphs at least as large as it shows
// (crisp, never upscaled). `scale` is the display's pixels per point. Needs a current ImGui context; the
// first size loaded (18 points) is ImGui's default font. Returns false when the font file is missing.
bool LoadFonts(float scale);

// The loaded font to draw text of `size` points with: the smallest at least that large (else the largest), or
// ImGui's current font when none was loaded.
ImFont* FontFor(float size);

} // namespace CoffeeShop::Window
