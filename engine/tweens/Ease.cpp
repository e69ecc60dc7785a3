/*
 * Turns a tween's linear progress into eased progress by running the chosen tweeny curve from 0 to
 * 1. Progress at or beyond either end is answered before a curve is chosen.
 */
#include "engine/tweens/Ease.h"

#include <tweeny/easing.h>

namespace Velmora::Easing {

float Evaluate(Ease ease, float t) {
    using E = tweeny::easing;
    // These two returns make the ends exact whatever rounding a curve has, so a finished tween
    // lands on its end value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
        return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
        return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic:
        return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
        return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic:
        return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine:
        return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine:
        return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine:
        return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack:
        return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
        return E::backOut.run(t, 0.0f, 1.0f);
    }
    // Reached just for a value outside the enum, which then eases linearly.
    return t;
}

} // namespace Velmora::Easing
