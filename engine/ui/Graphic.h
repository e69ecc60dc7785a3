#pragma once

#include "engine/core/Component.h"

#include <glm/vec4.hpp>

namespace Velmora {

// Something the UI draws in its RectTransform: a colour (RGBA, 0..1) and whether it catches touches. A
// disabled graphic (Component::SetEnabled(false)) is not drawn.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

} // namespace Velmora
