#include "game/progression/UpgradeCardUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

void UpgradeCardUI::UpdateUI(std::int32_t price, std::int32_t index, bool isAvailable, bool hasEnoughCurrency,
                             bool isMaxed) {
    UpdateIndicatorDots(index);
    UpdatePriceText(price, isMaxed, isAvailable);
    if (purchaseButton) purchaseButton->interactable = isAvailable && hasEnoughCurrency && !isMaxed;
}

void UpgradeCardUI::UpdateIndicatorDots(std::int32_t index) {
    const auto count = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(dots.size()));
    for (std::int64_t k = 0; k < count; ++k)
        if (Velmora::Image* dot = dots[static_cast<std::size_t>(k)].Get()) dot->color = indicatorColor;
}

void UpgradeCardUI::UpdatePriceText(std::int32_t price, bool isMaxed, bool isAvailable) {
    if (!priceText) return;
    priceText->SetText(isMaxed ? kMaxText : !isAvailable ? kLockedText : FormatPrice(price));
}

std::string UpgradeCardUI::FormatPrice(std::int32_t price) {
    return "$" + std::to_string(price);
}
