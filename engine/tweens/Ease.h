#pragma once

namespace Velmora {

// Easing curves of tweens. A tween that sets none eases with OutQuad: the default of every builder.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

namespace Easing {
// Maps linear progress t in [0, 1] to eased progress; 0 -> 0 and 1 -> 1 exactly. The Back curves overshoot
// in between (OutBack peaks about 10% past the end).
float Evaluate(Ease ease, float t);
} // namespace Easing

} // namespace Velmora
