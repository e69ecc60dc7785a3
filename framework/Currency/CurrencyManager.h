#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/serialization/SaveDocument.h"
#include "framework/Saving/ISaveable.h"

#include <cstdint>

namespace Velmora::Currency {

// The player's balance in whole currency units; sits on the player's character, so bills fly to it and
// unlock spots find it through the player's collider. Saved under "Velmora.Currency.CurrencyManager".
//
// Money enters only through collected piles and leaves only through AddCurrency with a negative amount;
// payers check the balance first. The balance saturates at the int32 limits instead of wrapping.
class CurrencyManager : public Component, public Saving::ISaveable {
public:
    std::int32_t initialCurrency = 0; // set in the scene: granted at start when no balance was restored
    Event<std::int32_t, std::int32_t> onCurrencyUpdated; // (old, new), on every change, also by 0
    std::int32_t currentCurrency = 0;
    bool stateRestored = false;

    std::int32_t GetCurrency() const { return currentCurrency; }
    // Adds a signed amount, announces (old, new) and returns the new balance.
    std::int32_t AddCurrency(std::int32_t amount);
    // The same for amounts computed in 64 bits (price × bills): saturated into the int32 range first.
    std::int32_t AddCurrency(std::int64_t amount);

    Serialization::StateValue CaptureState() override;
    // Stores the balance without announcing it. A negative balance cannot come from play: it is reported and
    // not applied, so the start step grants initialCurrency as for a fresh game.
    void RestoreState(const Serialization::StateValue& state) override;
    std::string_view SaveKey() const override { return "Velmora.Currency.CurrencyManager"; }

    // a + b limited to the int32 range.
    static std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);

protected:
    void Start() override;
};

} // namespace Velmora::Currency
