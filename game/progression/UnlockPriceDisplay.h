#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Currency/MoneyFormat.h"

#include <cstdint>
#include <string>

namespace Velmora {
class Text;
}

// The price text of an unlock spot: the remaining price in the money format, beside the currency icon.
class UnlockPriceDisplay : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Text> priceText; // set in the scene

    void SetRemainingPrice(std::int64_t price);

    // The money format (Velmora::Currency::FormatMoney): 150 -> "150", 1500 -> "1.5K", 1234567 -> "1.2M".
    static std::string
    FormatNumber(std::int64_t num,
                 Velmora::Currency::NumberFormat format = Velmora::Currency::NumberFormat::Short);
};
