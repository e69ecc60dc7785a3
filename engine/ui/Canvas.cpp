#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace Velmora {

glm::vec2 Canvas::screenSize() const {
    return scene().System<UIScreen>().size;
}

float Canvas::scaleFactor() const {
    const glm::vec2 screen = screenSize();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    if (scaleMode == CanvasScaleMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blended in log space so that a screen twice as wide and half as tall as the reference scales by 1.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

} // namespace Velmora
