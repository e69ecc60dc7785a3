#include "game/money/EarningsRecord.h"

#include "engine/core/Scene.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Managers/RequiredReference.h"

#include <algorithm>
#include <limits>

void EarningsRecord::Awake() {
    playerRecordsManager = scene().FindObjectOfType<Velmora::Managers::PlayerRecordsManager>(true);
}

void EarningsRecord::Start() {
    StartRoutine(ListenAfterStart());
}

// The start grant is announced during the start steps, in no fixed order with this one: listen from the
// next frame on.
Velmora::Routine EarningsRecord::ListenAfterStart() {
    co_await Velmora::Wait::NextFrame{};
    auto& currency =
        Velmora::Managers::RequiredReference(currencyManager, "EarningsRecord", "currencyManager");
    Listen(currency.onCurrencyUpdated, [this](std::int32_t from, std::int32_t to) {
        const std::int64_t gain = std::int64_t{to} - from;
        if (gain <= 0) return;
        if (auto* records = playerRecordsManager.Get())
            records->AddScore(
                static_cast<int>(std::min<std::int64_t>(gain, std::numeric_limits<int>::max())));
    });
}
