#include "game/progression/UnlockPriceDisplay.h"

#include "engine/ui/Text.h"
#include "framework/Currency/MoneyFormat.h"
#include "framework/Managers/RequiredReference.h"

std::string UnlockPriceDisplay::FormatNumber(std::int64_t num) {
    return Velmora::Currency::FormatMoney(num);
}

void UnlockPriceDisplay::SetRemainingPrice(std::int64_t price) {
    Velmora::Managers::RequiredReference(priceText, "UnlockPriceDisplay", "priceText")
        .SetText(FormatNumber(price));
}
