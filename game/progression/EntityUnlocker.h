#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/SaveDocument.h"
#include "engine/tweens/Tween.h"
#include "framework/Saving/ISaveable.h"

#include <cstdint>

namespace Velmora {
class Collider;
class Image;
namespace Currency {
class CurrencyManager;
}
namespace Managers {
class GameplayManager;
class VibrationsManager;
} // namespace Managers
} // namespace Velmora

class UnlockableEntity;
class UnlockPriceDisplay;

// An unlock spot: while the player stands still in its trigger zone and the game runs, one pay-in step per
// physics step moves money from the balance into the spot; fully paid, it hides, reveals its guarded object
// and raises onUnlocked. Hidden (locked, not discovered) -> open (Discover) -> unlocked (paid). Saved under
// "EntityUnlocker" as SaveData; at every start a paid spot unlocks its object again and re-announces.
class EntityUnlocker : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    struct SaveData {
        static constexpr const char* kTypeName = "EntityUnlocker+SaveData";
        bool discovered = false;
        std::int32_t remainingPrice = 0;

        Velmora::Serialization::Record ToRecord() const;
    };

    static constexpr float pulseScale = 1.2f;
    static constexpr float pulseDuration = 0.5f; // seconds, each way

    Velmora::Ref<UnlockableEntity> unlockableEntity; // set in the scene, may be none
    Velmora::Ref<UnlockPriceDisplay> priceDisplay;   // set in the scene
    Velmora::Ref<Velmora::Image> squareImage;        // set in the scene: the pulsing floor marker
    Velmora::Ref<Velmora::Image> fillImage;          // set in the scene: payment progress, 0..1
    bool discovered = false;                         // set in the scene; saved
    std::int32_t price = 150;                        // currency units
    // The number of pay-in steps of a full payment when the balance suffices; must be positive (see
    // IsValidPaymentDuration, which scene data is checked with).
    float paymentDuration = 1.0f;
    Velmora::Event<> onUnlocked; // listeners bound in the scene, such as Discover of further spots

    Velmora::Ref<Velmora::Managers::GameplayManager> gameplayManager;     // found at creation
    Velmora::Ref<Velmora::Managers::VibrationsManager> vibrationsManager; // found at creation
    bool remainingPriceRestored = false;
    std::int32_t remainingPrice = 0;
    Velmora::Tween pulseTween;

    EntityUnlocker() = default;

    std::int32_t GetPrice() const { return price; }
    std::int32_t GetRemainingPrice() const { return remainingPrice; }
    bool IsPaid() const { return remainingPriceRestored && remainingPrice <= 0; }
    // Shows a hidden spot; does nothing on a paid or already discovered one.
    void Discover();

    // One pay-in step from `currency`: the price over paymentDuration rounded up, at most the balance and at
    // most what remains; the step that completes the payment unlocks the spot with its reveal.
    void UnlockProcess(Velmora::Currency::CurrencyManager& currency);
    // The amount of one full pay-in step (saturated into the int32 range; 0 for a price of 0 or less).
    std::int32_t GetStepAmount() const;
    static bool IsValidPaymentDuration(float duration);

    Velmora::Serialization::StateValue CaptureState() override;
    // Stores the saved state; a remaining price outside 0..price is clamped and reported. Applied at start.
    void RestoreState(const Velmora::Serialization::StateValue& state) override;
    std::string_view SaveKey() const override { return "EntityUnlocker"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTriggerStay(Velmora::Collider& other) override;

private:
    void SetLocked(bool locked, bool useEffect);
    void SetRemainingPrice(std::int32_t newRemainingPrice);
    void SetFillImage();
};
