/*
 * Turns a track's level, price and purchase conditions into dots, text and a button state. One
 * update call fans out to the parts, and a reference that is not set is skipped, so a card may
 * lack any of them.
 */
#include "game/progression/UpgradeCardUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Currency/MoneyFormat.h"

#include <algorithm>

void UpgradeCardUI::UpdateUI(std::int32_t price, std::int32_t index, bool isAvailable, bool hasEnoughCurrency,
                             bool isMaxed) {
    UpdateIndicatorDots(index);
    UpdatePriceText(price, isMaxed, isAvailable);
    if (purchaseButton) purchaseButton->interactable = isAvailable && hasEnoughCurrency && !isMaxed;
}

void UpgradeCardUI::UpdateIndicatorDots(std::int32_t index) {
    // Clamping keeps the loop inside the list: level 3 with 5 dots colours the first three, level
    // 7 colours all 5.
    const auto count = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(dots.size()));
    for (std::int64_t k = 0; k < count; ++k)
        if (Velmora::Image* dot = dots[static_cast<std::size_t>(k)].Get()) dot->color = indicatorColor;
}

void UpgradeCardUI::UpdatePriceText(std::int32_t price, bool isMaxed, bool isAvailable) {
    const bool priced = !isMaxed && isAvailable;
    if (Velmora::GameObject* icon = currencyIcon.Get()) icon->SetActive(priced);
    if (!priceText) return;
    // Maxed is tested first, so a track that is both maxed and unavailable reads "MAX".
    priceText->SetText(isMaxed        ? kMaxText
                       : !isAvailable ? kLockedText
                                      : FormatPrice(price, Velmora::Currency::NumberFormatOf(scene())));
}

std::string UpgradeCardUI::FormatPrice(std::int32_t price, Velmora::Currency::NumberFormat format) {
    return Velmora::Currency::FormatMoney(price, format);
}
