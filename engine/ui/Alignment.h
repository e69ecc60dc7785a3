#pragma once

namespace Velmora {

// Where content sits in a box: texts in their rectangle, a layout group's children in its padding.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 = left/bottom, 0.5 = centre, 1 = right/top.
inline float HorizontalFactor(Alignment a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float VerticalFactor(Alignment a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

} // namespace Velmora
