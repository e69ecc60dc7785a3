#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Currency/MoneyFormat.h"

#include <cstdint>
#include <string>

namespace Velmora {
class Text;
}

namespace Velmora::Currency {

class CurrencyManager;

// Shows the balance in the money format (FormatMoney: "950", "1.2K", "-5") and counts to every new value over
// countDuration seconds. Subscribes when created, so it also animates the start grant.
class CurrencyDisplay : public Component {
public:
    static constexpr float countDuration = 1.5f;

    Ref<CurrencyManager> currencyManager; // set in the scene
    Ref<Text> currencyText;               // set in the scene

    // Each call starts its own counter; a later one ends last, so the text settles on the last value.
    void UpdateCurrencyTextAnimated(std::int32_t fromValue, std::int32_t toValue);
    void UpdateCurrencyText(std::int32_t fromValue, std::int32_t toValue);

    static std::string Format(std::int32_t value, NumberFormat format = NumberFormat::Short);

protected:
    void Awake() override;
    void Start() override;
};

} // namespace Velmora::Currency
