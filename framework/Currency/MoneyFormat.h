#pragma once

#include "engine/platform/PlayerSettings.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Velmora {
class Image;
class Scene;
class Transform;
} // namespace Velmora

namespace Velmora::Currency {

using NumberFormat = PlayerSettings::NumberFormat;

// The one way money is written. Short: plain digits below 1000, then a short form cut (never rounded up, so
// it never shows more than there is) to one decimal below 100 of its unit: 1.2K, 34.5K, 678K, 3.4M, 2.1B, 5T.
// Full, the player's other choice: every digit, in groups of three: 1,234,567.
std::string FormatMoney(std::int64_t amount, NumberFormat format = NumberFormat::Short);
// The format the player chose (Short in a scene without a platform).
NumberFormat NumberFormatOf(const Scene& scene);

// The currency's icon, a green bill `height` tall, centred at `position` from `anchor` of its parent; one
// image, so enabling it shows or hides it all.
inline constexpr glm::vec4 kCurrencyIconColor{0.30f, 0.70f, 0.35f, 1.0f};
Image& AddCurrencyIcon(Scene& scene, Transform& parent, glm::vec2 anchor, glm::vec2 position, float height);

} // namespace Velmora::Currency
