/*
 * Holds the balance and sends each change through SaturatingAdd, then raises the event with the
 * old and new values. Start grants the initial amount unless RestoreState has accepted a saved
 * balance before it, with stateRestored carrying that decision between them.
 */
#include "framework/Currency/CurrencyManager.h"

#include "engine/core/GameObject.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Saving/StateCheck.h"

#include <limits>

namespace Velmora::Currency {

std::int32_t CurrencyManager::SaturatingAdd(std::int32_t a, std::int64_t b) {
    // The span hi - lo is enough to get from either limit to the other, so clamping b to it never
    // alters the result. Example: 2147483000 + 1000 sums to 2147484000 and is cut to 2147483647.
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // b is clamped first so the 64-bit sum itself cannot overflow.
    const std::int64_t bounded = b < lo - hi ? lo - hi : (b > hi - lo ? hi - lo : b);
    const std::int64_t sum = static_cast<std::int64_t>(a) + bounded;
    return static_cast<std::int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
}

std::int32_t CurrencyManager::AddCurrency(std::int32_t amount) {
    // The cast selects the 64-bit overload; without it this would call itself forever.
    return AddCurrency(static_cast<std::int64_t>(amount));
}

std::int32_t CurrencyManager::AddCurrency(std::int64_t amount) {
    const std::int32_t old = currentCurrency;
    currentCurrency = SaturatingAdd(old, amount);
    onCurrencyUpdated.Raise(old, currentCurrency);
    return currentCurrency;
}

void CurrencyManager::Start() {
    if (stateRestored) return;
    const std::int32_t old = currentCurrency;
    // Money added before this step is kept: 20 already held and a grant of 100 give 120.
    currentCurrency = SaturatingAdd(initialCurrency, old);
    onCurrencyUpdated.Raise(old, currentCurrency);
}

Serialization::StateValue CurrencyManager::CaptureState() {
    return currentCurrency;
}

void CurrencyManager::RestoreState(const Serialization::StateValue& state) {
    const std::int32_t balance = Saving::ReadInt32(state);
    Saving::StateCheck check("CurrencyManager on '" + gameObject().name + "'");
    if (!check.InRange(balance, 0, std::numeric_limits<std::int32_t>::max(), "balance")) return;
    currentCurrency = balance;
    // Set for a restored balance of 0 too, so a player who had spent everything is not granted the
    // initial amount again.
    stateRestored = true;
}

} // namespace Velmora::Currency
