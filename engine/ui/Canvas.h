#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace Velmora {

enum class CanvasRenderMode {
    ScreenSpaceOverlay, // covers the screen (UIScreen), drawn over the 3D view
    WorldSpace,         // placed in the scene by its Transform; screen conversions need a camera
};

enum class CanvasScaleMode {
    MatchWidthOrHeight, // by matchWidthOrHeight: part of the reference area may fall off a screen of another
                        // shape
    Expand,             // the whole reference area shows, centred on the screen's longer side
};

// The root of a UI tree. Its RectTransform (if any) is sized to the whole canvas; everything below lays out
// in canvas units, which scale to pixels by scaleFactor(). Canvases are drawn in ascending sortOrder.
class Canvas final : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f; // 0: scale with the width, 1: with the height, between: blended
    int sortOrder = 0;

    glm::vec2 screenSize() const; // pixels, from UIScreen
    float scaleFactor() const;    // pixels per canvas unit
    glm::vec2 size() const;       // canvas units
    glm::vec2 ScreenToCanvasPoint(const glm::vec2& screen) const { return screen / scaleFactor(); }
    glm::vec2 CanvasToScreenPoint(const glm::vec2& canvas) const { return canvas * scaleFactor(); }
};

} // namespace Velmora
