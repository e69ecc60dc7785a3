#pragma once

#include "engine/core/Component.h"

namespace Velmora {

// Overrides the size a layout group gives this object. Negative values mean "not set": the group then uses
// the object's own layout group's preferred size, or its current size.
class LayoutElement final : public Component {
public:
    bool ignoreLayout = false; // the parent group leaves this object alone
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

} // namespace Velmora
