#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora {
namespace Currency {
class CurrencyManager;
}
namespace Managers {
class PlayerRecordsManager;
}
} // namespace Velmora

// The player's score is the shop's lifetime earnings, kept in the player's records (where the leaderboard
// reads it): every gain of the balance once the scene has started (collected piles, welcome-back earnings)
// is added to it. Payments lower the balance, not the score; the start grant is no earning.
class EarningsRecord : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Currency::CurrencyManager> currencyManager;           // set in the scene
    Velmora::Ref<Velmora::Managers::PlayerRecordsManager> playerRecordsManager; // found at creation

protected:
    void Awake() override;
    void Start() override;

private:
    Velmora::Routine ListenAfterStart();
};
