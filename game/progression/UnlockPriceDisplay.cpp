/*
 * Puts a remaining price into the text, in the number format chosen for the scene; FormatNumber is
 * static, so a price can be formatted without a display.
 */
#include "game/progression/UnlockPriceDisplay.h"

#include "engine/ui/Text.h"
#include "framework/Currency/MoneyFormat.h"
#include "framework/Managers/RequiredReference.h"

std::string UnlockPriceDisplay::FormatNumber(std::int64_t num, Velmora::Currency::NumberFormat format) {
    return Velmora::Currency::FormatMoney(num, format);
}

void UnlockPriceDisplay::SetRemainingPrice(std::int64_t price) {
    Velmora::Managers::RequiredReference(priceText, "UnlockPriceDisplay", "priceText")
        .SetText(FormatNumber(price, Velmora::Currency::NumberFormatOf(scene())));
}
