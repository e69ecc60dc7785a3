#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace Velmora {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite drawn in its rectangle. A Filled image shows only fillAmount of itself: from the left (origin 0)
// or right (1) when horizontal, from the bottom (0) or top (1) when vertical, clockwise from the top when
// radial.
class Image final : public Graphic {
public:
    std::string sprite; // asset name; empty draws a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount); // clamped to [0, 1]; NaN reads as 0

private:
    float fillAmount_ = 1.0f;
};

} // namespace Velmora
