#include "game/progression/UnlockPriceDisplay.h"

#include "engine/ui/Text.h"
#include "framework/Managers/RequiredReference.h"

#include <charconv>
#include <cmath>

namespace {

// `value` (not negative) in fixed notation with at most `decimals` decimals, trailing zeros dropped. The
// rounding works on the shortest decimal form of the double, so 1.005 rounds to 1.01 as written.
std::string FixedTrimmed(double value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string digits(buffer, result.ptr);
    std::string::size_type dot = digits.find('.');
    std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    const bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[decimals] >= '5';
    fraction.resize(std::min<std::size_t>(fraction.size(), decimals), '0');
    if (roundUp) {
        std::string all = whole + fraction;
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(all.size() - fraction.size());
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? whole : whole + "." + fraction;
}

std::string Grouped(std::int64_t num) {
    const bool negative = num < 0;
    // Magnitude in unsigned arithmetic so the most negative value has one too.
    std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(num) : static_cast<std::uint64_t>(num);
    std::string digits = std::to_string(magnitude);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return negative ? "-" + digits : digits;
}

} // namespace

std::string UnlockPriceDisplay::FormatNumber(std::int64_t num) {
    const double value = static_cast<double>(num);
    if (num >= 100'000'000) return FixedTrimmed(value / 1'000'000.0, 1) + "M";
    if (num >= 1'000'000) return FixedTrimmed(value / 1'000'000.0, 2) + "M";
    if (num >= 100'000) return FixedTrimmed(value / 1'000.0, 1) + "k";
    if (num >= 1'000) return FixedTrimmed(value / 1'000.0, 2) + "k";
    return Grouped(num);
}

void UnlockPriceDisplay::SetRemainingPrice(std::int64_t price) {
    Velmora::Managers::RequiredReference(priceText, "UnlockPriceDisplay", "priceText")
        .SetText("$" + FormatNumber(price));
}
