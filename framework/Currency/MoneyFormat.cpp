/*
 * Writes amounts as text from an unsigned magnitude and a separate sign, using integer division
 * throughout so that digits are cut and not rounded. It also reads the player's chosen format from
 * the platform settings and builds the currency icon.
 */
#include "framework/Currency/MoneyFormat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "framework/UI/UiBuild.h"

#include <array>

namespace Velmora::Currency {

std::string FormatMoney(std::int64_t amount, NumberFormat format) {
    // The magnitude in unsigned arithmetic, so the most negative amount has one too.
    const std::uint64_t magnitude =
        amount < 0 ? 0u - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    const std::string sign = amount < 0 ? "-" : "";
    if (magnitude < 1000) return sign + std::to_string(magnitude);
    if (format == NumberFormat::Full) {
        std::string digits = std::to_string(magnitude);
        // Works from the right so earlier insertions do not shift later ones: 1234567 gets commas
        // at 4 and then 1, giving 1,234,567. The index is signed because it can pass below 0, and
        // stopping at 0 avoids a leading comma.
        for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<std::size_t>(at), ",");
        return sign + digits;
    }
    constexpr std::array<const char*, 4> kUnits{"K", "M", "B", "T"};
    std::size_t unit = 0;
    std::uint64_t size = 1000;
    // Stops at the last unit, so larger amounts just get more digits: 5000 trillion is written
    // 5000T.
    while (unit + 1 < kUnits.size() && magnitude >= size * 1000) {
        size *= 1000;
        ++unit;
    }
    const std::uint64_t whole = magnitude / size;
    // For 34560 the size is 1000: whole is 34, and 34560 / 100 = 345 leaves a tenth of 5, giving
    // 34.5K. A tenth of 0 is dropped, so 1050 gives 1K.
    const std::uint64_t tenth = magnitude / (size / 10) % 10;
    const std::string number =
        std::to_string(whole) + (whole < 100 && tenth != 0 ? "." + std::to_string(tenth) : "");
    return sign + number + kUnits[unit];
}

NumberFormat NumberFormatOf(const Scene& scene) {
    return scene.hasPlatform() ? scene.platform().settings().numberFormat : NumberFormat::Short;
}

Image& AddCurrencyIcon(Scene& scene, Transform& parent, glm::vec2 anchor, glm::vec2 position, float height) {
    GameObject& bill =
        UI::Box(scene, "CurrencyIcon", parent, anchor, {0.5f, 0.5f}, position, {height * 1.75f, height});
    return UI::Fill(bill, kCurrencyIconColor);
}

} // namespace Velmora::Currency
