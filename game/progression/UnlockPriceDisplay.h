#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace Velmora {
class Text;
}

// The price text of an unlock spot: "$" and the remaining price in compact form.
class UnlockPriceDisplay : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Text> priceText; // set in the scene

    void SetRemainingPrice(std::int64_t price);

    // 150 -> "150", 1500 -> "1.5k", 99999 -> "100k", 1234567 -> "1.23M", 150000000 -> "150M". Fractions are
    // rounded half away from zero on the decimal digits; '.' and ',' are the separators.
    static std::string FormatNumber(std::int64_t num);
};
