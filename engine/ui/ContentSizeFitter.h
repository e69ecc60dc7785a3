#pragma once

#include "engine/core/Component.h"

namespace Velmora {

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its object to the preferred size of the layout group on it (a scroll view's content that grows with
// its rows), on each layout rebuild.
class ContentSizeFitter final : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace Velmora
