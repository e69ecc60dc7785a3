#pragma once

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Velmora {

// A line or block of UTF-8 text drawn in its rectangle. With richText, markup tags such as <b> or
// <color=#ff0000> style the text instead of being shown.
class Text final : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f; // canvas units
    Alignment alignment = Alignment::MiddleCenter;
    bool richText = true;
    bool wordWrap = true;

    void SetText(std::string value) { text = std::move(value); }
};

} // namespace Velmora
