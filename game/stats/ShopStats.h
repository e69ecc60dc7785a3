#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Velmora {
class Scene;
namespace Currency {
class CurrencyManager;
}
namespace Managers {
class GameplayManager;
}
} // namespace Velmora

class BaseProduct;
class CustomersManager;
class EntityUnlocker;
class ProductDropArea;

// Counts what happens in the shop by watching it: balance changes, cups made (the cup template reports each
// one), cups arriving on counters, customers served, unlocks paid and tables open. It never changes the game.
// Counting starts after the first frame, so what the save restores and the start grant are not earnings.
class ShopStats final : public Velmora::SceneSystem {
public:
    struct Summary {
        std::int64_t startBalance = 0, balance = 0, moneyEarned = 0, moneySpent = 0;
        std::int64_t cupsMade = 0, cupsServed = 0, customersServed = 0, unlocks = 0;
        int tablesOpen = 0, staff = 0;
        int upgrades = 0;           // levels bought in the offices
        std::int64_t packsSold = 0; // to-go packs taken by drive-thru cars
        int tutorialStep = 0;       // the tutorial's step reached
        std::optional<double> gameStartedAt, firstServedAt, firstMoneyAt, firstUnlockAt; // scene seconds
        double longestStall = 0.0; // seconds without balance growth, within the first stallWindow seconds
    };
    struct Row {
        int second = 0;
        std::int64_t balance = 0, moneyEarned = 0, cupsMade = 0, cupsServed = 0, customersServed = 0;
        int tablesOpen = 0, staff = 0;
    };

    explicit ShopStats(Velmora::Scene& scene)
        : scene_(scene) {}
    int order() const override { return 100; } // after physics, so drops are seen before cups are used

    double stallWindow = 600.0;
    bool recordTimeline = false; // one Row per whole simulated second

    // The scene's builder registers what to watch.
    void Watch(Velmora::Currency::CurrencyManager& currency);
    void Watch(Velmora::Managers::GameplayManager& gameplay);
    void Watch(ProductDropArea& counter);
    void Watch(CustomersManager& customers); // a customer counts as served at its first cup
    void Watch(EntityUnlocker& spot);        // counted when it unlocks
    std::function<int()> tablesOpen;         // set by the builder; 0 when unset
    std::function<int()> staffCount;
    std::function<int()> upgradesBought;
    std::function<int()> packsSold;    // 0 when unset (no drive-thru)
    std::function<int()> tutorialStep; // 0 when unset (no tutorial)

    void CountCupMade() { ++summary_.cupsMade; }
    void CountCustomerServed() { ++summary_.customersServed; }

    Summary summary() const;
    const std::vector<Row>& timeline() const { return rows_; }
    // Cups that have reached a counter so far.
    std::int64_t cupsServed() const { return summary_.cupsServed; }

    void FixedStep(Velmora::Scene&) override;
    void EndOfFrame(Velmora::Scene&) override;

private:
    void OnBalance(std::int32_t from, std::int32_t to);
    void ScanCounters();
    void ScanCustomers();
    double Now() const;

    Velmora::Scene& scene_;
    Velmora::Ref<Velmora::Currency::CurrencyManager> currency_;
    // The cups a counter held at its last scan: those still in their places at the bottom of the pile are
    // not looked up again (a pile nobody takes from grows for hours).
    struct WatchedCounter {
        Velmora::Ref<ProductDropArea> counter;
        std::vector<Velmora::Handle> scanned;
    };
    std::vector<WatchedCounter> counters_;
    std::set<std::uint64_t> seenOnCounters_; // handles of cups already counted
    Velmora::Ref<CustomersManager> customers_;
    std::map<std::uint64_t, float> useTimers_; // seated customers: their product timer last frame
    std::set<std::uint64_t> served_;
    std::size_t sweepCupsAt_ = 64, sweepTimersAt_ = 64, sweepServedAt_ = 64;
    std::vector<Velmora::ScopedConnection> connections_;
    // Connected when counting begins, if they still exist then.
    std::vector<Velmora::Ref<EntityUnlocker>> pendingUnlocks_;
    Velmora::Ref<Velmora::Managers::GameplayManager> pendingStart_;
    bool counting_ = false;
    Summary summary_;
    std::vector<Row> rows_;
    double lastGrowth_ = 0.0;
    int nextRowSecond_ = 0;
};
