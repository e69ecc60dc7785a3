#pragma once

#include "engine/tweens/Tween.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Velmora {

class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Text;

// Tweens of UI components, targeting the component (so Tweens::KillTweensOf(text) and friends find them),
// with the builders' usual defaults (OutQuad, captured start values). They stop silently when the component
// is deleted.
namespace Tweens {

// Reveals `endText` from the left, one character (UTF-8 code point) at a time, replacing the current text.
// With the text's richText on, markup tags appear whole and count as no characters.
Tween TypeText(Text& text, std::string endText, float duration);

// Shows whole numbers counting from `from` to `to` in the text, ending exactly on `to`. format turns a
// number into the shown string (std::to_string when empty); it runs only when the number changes.
Tween Counter(Text& text, int from, int to, float duration, std::function<std::string(int)> format = {});

Tween Fill(Image& image, float endFillAmount, float duration);
Tween Fade(Graphic& graphic, float endAlpha, float duration);
Tween Color(Graphic& graphic, const glm::vec4& endColor, float duration);
Tween AnchorPos(RectTransform& rect, const glm::vec2& endAnchoredPosition, float duration);
Tween VerticalNormalizedPos(ScrollRect& scroll, float endPosition, float duration);

} // namespace Tweens
} // namespace Velmora
