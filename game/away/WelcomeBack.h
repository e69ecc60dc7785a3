#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/away/OfflineEarnings.h"

#include <cstdint>
#include <string>

namespace Velmora {
class Button;
class GameObject;
class Text;
namespace Currency {
class CurrencyManager;
}
} // namespace Velmora

class ShopClock;
class StaffManager;
class Shop;

// The "Welcome back" offer: when the player comes back after a time away (at the start of the scene, or when
// the app returns from the background after tuning.panelMinutes or more), the panel shows what the shop
// earned meanwhile, and Collect pays it in; a shorter time in the background is paid in at once, with a
// toast. The component sits on an object that stays active; `panel` is what shows.
class WelcomeBack : public Velmora::Component {
public:
    Velmora::Ref<ShopClock> clock;               // set in the scene
    Velmora::Ref<Velmora::GameObject> panel;     // set in the scene; shown while offering
    Velmora::Ref<Velmora::Text> amountText;      // set in the scene
    Velmora::Ref<Velmora::Text> awayText;        // set in the scene
    Velmora::Ref<Velmora::Button> collectButton; // set in the scene; its click collects
    OfflineTuning tuning;
    int billsPerProduct = 5;

    bool IsOffering() const { return offer_ > 0; }
    std::int32_t offer() const { return offer_; }
    // Everything collected in this scene.
    std::int64_t collected() const { return collected_; }

    // Works out the time away and, when it earned anything, shows the panel (or, fromBackground and short,
    // pays it in).
    void Offer(bool fromBackground = false);
    // Pays the offer in and closes the panel; nothing without an offer.
    void Collect();

    // What the panel says of a time away, of which only the first capMinutes earn.
    static std::string AwayText(std::int32_t minutes, int capMinutes);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    Velmora::Ref<Velmora::Currency::CurrencyManager> currency_;
    Velmora::Ref<Shop> shop_;
    Velmora::Ref<StaffManager> staff_;
    std::int32_t offer_ = 0;
    std::int64_t collected_ = 0;
    bool firstFrame_ = false; // the scene's first Update is still to come
};
