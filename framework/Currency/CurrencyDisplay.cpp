/*
 * Keeps a text in step with the balance by listening to the CurrencyManager. Awake subscribes,
 * Start writes the current balance without counting, and later changes arrive as events that start
 * a counter. A change of platform settings rewrites the text at once.
 */
#include "framework/Currency/CurrencyDisplay.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Currency/MoneyFormat.h"
#include "framework/Managers/RequiredReference.h"

namespace Velmora::Currency {

std::string CurrencyDisplay::Format(std::int32_t value, NumberFormat format) {
    return FormatMoney(value, format);
}

void CurrencyDisplay::Awake() {
    CurrencyManager& manager =
        Managers::RequiredReference(currencyManager, "CurrencyDisplay", "currencyManager");
    Listen(manager.onCurrencyUpdated,
           [this](std::int32_t from, std::int32_t to) { UpdateCurrencyTextAnimated(from, to); });
    // The balance has not changed here, only possibly its format, so the text is set directly
    // instead of counted.
    if (scene().hasPlatform())
        Listen(scene().platform().onSettingsChanged,
               [this, &manager] { UpdateCurrencyText(manager.GetCurrency(), manager.GetCurrency()); });
}

void CurrencyDisplay::Start() {
    Text& text = Managers::RequiredReference(currencyText, "CurrencyDisplay", "currencyText");
    CurrencyManager& manager =
        Managers::RequiredReference(currencyManager, "CurrencyDisplay", "currencyManager");
    // Needed for a restored balance, which the manager stores without raising its event.
    text.SetText(Format(manager.GetCurrency(), NumberFormatOf(scene())));
}

void CurrencyDisplay::UpdateCurrencyTextAnimated(std::int32_t fromValue, std::int32_t toValue) {
    Text& text = Managers::RequiredReference(currencyText, "CurrencyDisplay", "currencyText");
    // The format is read once and captured by value, so all steps of one count are written the
    // same way.
    Tweens::Counter(text, fromValue, toValue, countDuration,
                    [format = NumberFormatOf(scene())](std::int32_t value) { return Format(value, format); });
}

void CurrencyDisplay::UpdateCurrencyText(std::int32_t, std::int32_t toValue) {
    Managers::RequiredReference(currencyText, "CurrencyDisplay", "currencyText")
        .SetText(Format(toValue, NumberFormatOf(scene())));
}

} // namespace Velmora::Currency
