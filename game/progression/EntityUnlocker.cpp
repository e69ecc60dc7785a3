/*
 * Takes a price from a standing player step by step and unlocks the guarded entity once it is
 * paid. Start, or RestoreState before it, sets remainingPrice; each OnTriggerStay that passes its
 * checks then calls UnlockProcess, which moves the money and refreshes text and fill through
 * SetRemainingPrice. Both Start and the completing step end in SetLocked, so a spot restored as
 * paid takes the same route as a fresh payment, without the effect. RestoreState has to come
 * before Start, because Start is where a saved 0 turns into an unlock.
 */
#include "game/progression/EntityUnlocker.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/VibrationsManager.h"
#include "framework/Saving/SavingWrapper.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Saving/StateCheck.h"
#include "game/player/PlayerController.h"
#include "game/progression/UnlockPriceDisplay.h"
#include "game/progression/UnlockableEntity.h"

#include <algorithm>
#include <cmath>
#include <limits>

Velmora::Serialization::Record EntityUnlocker::SaveData::ToRecord() const {
    return {kTypeName, {{"discovered", discovered}, {"remainingPrice", remainingPrice}}};
}

// NaN and infinity count as invalid along with zero and negatives; GetStepAmount then divides by 1
// instead.
bool EntityUnlocker::IsValidPaymentDuration(float duration) {
    return std::isfinite(duration) && duration > 0.0f;
}

void EntityUnlocker::Awake() {
    gameplayManager = scene().FindObjectOfType<Velmora::Managers::GameplayManager>();
    vibrationsManager = scene().FindObjectOfType<Velmora::Managers::VibrationsManager>();
    if (!IsValidPaymentDuration(paymentDuration))
        Velmora::Log::Error("EntityUnlocker on '" + gameObject().name + "': paymentDuration " +
                            std::to_string(paymentDuration) +
                            " is not positive; the whole price is one step");
    // The loop has no end, so OnEnable and OnDisable play and pause it, and SetLocked kills it on
    // unlock.
    if (squareImage)
        pulseTween = Velmora::Tweens::Scale(squareImage->transform(), pulseScale, pulseDuration)
                         .SetLoops(-1, Velmora::LoopType::Yoyo);
}

void EntityUnlocker::OnEnable() {
    pulseTween.Play();
}

void EntityUnlocker::OnDisable() {
    pulseTween.Pause();
}

void EntityUnlocker::Start() {
    // A restored price is kept, even 0. Setting the flag also lets IsPaid answer true from here
    // on.
    if (!remainingPriceRestored) {
        SetRemainingPrice(price);
        remainingPriceRestored = true;
    }
    // A price of 0 or less unlocks right here, without a payment.
    SetLocked(remainingPrice > 0, false);
}

void EntityUnlocker::Discover() {
    if (discovered || IsPaid()) return;
    discovered = true;
    gameObject().SetActive(true);
}

void EntityUnlocker::OnTriggerStay(Velmora::Collider& other) {
    if (!gameplayManager || !gameplayManager->IsGameRunning()) return;
    auto* currency = other.GetComponent<Velmora::Currency::CurrencyManager>();
    if (!currency || IsPaid()) return;
    // Only a player standing still pays: walking through a spot costs nothing.
    auto* player = other.GetComponent<PlayerController>();
    if (!player || player->IsJoystickMoving()) return;
    UnlockProcess(*currency);
}

// Rounding up keeps a full payment within paymentDuration steps: 150 over 4 gives 37.5, so 38,
// paid as 38, 38, 38 and 36.
std::int32_t EntityUnlocker::GetStepAmount() const {
    if (price <= 0) return 0;
    const float duration = IsValidPaymentDuration(paymentDuration) ? paymentDuration : 1.0f;
    const float step = std::ceil(static_cast<float>(price) / duration);
    // 2^31 is exact in float; anything at or above it (or a NaN) saturates.
    if (!(step < 2147483648.0f)) return std::numeric_limits<std::int32_t>::max();
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(step));
}

void EntityUnlocker::UnlockProcess(Velmora::Currency::CurrencyManager& currency) {
    const std::int32_t balance = currency.GetCurrency();
    if (balance <= 0) return;
    // The completing step takes only what remains: the player is never charged past the price.
    const std::int32_t amount =
        std::min({GetStepAmount(), balance, std::max<std::int32_t>(remainingPrice, 0)});
    if (amount <= 0) return;
    // The amount lies between 1 and the int32 maximum, so negating it cannot overflow.
    currency.AddCurrency(-amount);
    SetRemainingPrice(remainingPrice - amount);
    if (vibrationsManager) vibrationsManager->HapticLight();
    if (remainingPrice <= 0) {
        remainingPrice = 0;
        SetLocked(false, true);
        // Partial payments request no save here; the completing one does.
        Velmora::Saving::RequestSave(scene());
    }
}

// Deactivating the spot comes last, after the entity is shown and the listeners are told. A locked
// spot stays visible if it was discovered.
void EntityUnlocker::SetLocked(bool locked, bool useEffect) {
    if (unlockableEntity) unlockableEntity->SetLocked(locked, useEffect);
    if (!locked) {
        onUnlocked.Raise();
        pulseTween.Kill();
    }
    gameObject().SetActive(locked && discovered);
}

void EntityUnlocker::SetRemainingPrice(std::int32_t newRemainingPrice) {
    remainingPrice = newRemainingPrice;
    if (priceDisplay) priceDisplay->SetRemainingPrice(remainingPrice);
    SetFillImage();
}

void EntityUnlocker::SetFillImage() {
    if (!fillImage) return;
    // A free spot reads as full, and the fill never leaves 0..1.
    const float fill =
        price <= 0
            ? 1.0f
            : std::clamp(1.0f - static_cast<float>(remainingPrice) / static_cast<float>(price), 0.0f, 1.0f);
    // A price of 150 with 90 left gives 1 - 0.6 = 0.4.
    fillImage->SetFillAmount(fill);
}

Velmora::Serialization::StateValue EntityUnlocker::CaptureState() {
    return SaveData{discovered, remainingPrice}.ToRecord();
}

void EntityUnlocker::RestoreState(const Velmora::Serialization::StateValue& state) {
    namespace Sv = Velmora::Saving;
    // Both fields are read before the first member is written.
    const Velmora::Serialization::Record& data = Sv::ReadRecord(state, SaveData::kTypeName);
    const bool savedDiscovered = Sv::GetField<bool>(data, "discovered");
    const std::int32_t savedRemaining = Sv::GetField<std::int32_t>(data, "remainingPrice");
    Sv::StateCheck check("EntityUnlocker on '" + gameObject().name + "'");
    discovered = savedDiscovered;
    // The scene's price can be lower than at the time of the save: a saved 200 with a price of 150
    // becomes 150. The inner max keeps the upper bound from falling below 0 when the price is
    // negative.
    SetRemainingPrice(check.Clamp(savedRemaining, 0, std::max<std::int32_t>(price, 0), "remainingPrice"));
    remainingPriceRestored = true;
}
