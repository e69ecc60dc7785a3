#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Velmora {
class Scene;
namespace Currency {
class CurrencyManager;
}
} // namespace Velmora

class CoffeeDispenserMachine;
class DriveThru;
class EntityUnlocker;
class OfficeHRUI;
class OfficeUpgradeUI;
class ProductCollector;
class StaffManager;
class Shop;

// The shop's sound effects, played through the platform's audio by watching the game, never changing it:
// cups picked up and put down by the player, cups ready at a machine, money collected (a rising run of
// coins for a big pile), pay-in ticks and the unlock itself, hiring, upgrades, other purchases, a customer
// or car turning angry, and cars arriving and driving off. Watching starts after the first frame, so what
// the save restores is heard as nothing.
class ShopSounds final : public Velmora::SceneSystem {
public:
    explicit ShopSounds(Velmora::Scene& scene)
        : scene_(scene) {}
    int order() const override { return 110; }

    static constexpr double tickInterval = 0.07; // pay-in ticks at most this often
    static constexpr double brewInterval = 1.5;  // cups ready, shop-wide: a reminder, not a metronome
    static constexpr double angryInterval = 2.0; // one grumble at a time, shop-wide
    static constexpr double angryScanInterval = 0.1;
    static constexpr double angryRepeat = 8.0;    // the same customer grumbles again no sooner
    static constexpr double coinInterval = 0.055; // between coins of a run
    static constexpr int maxCoins = 8;
    static constexpr int billsPerCoin = 5; // a table's pile grows five bills per cup

    void EndOfFrame(Velmora::Scene&) override;

private:
    struct Watched {
        Velmora::Ref<EntityUnlocker> unlocker;
        std::int32_t remaining;
    };
    struct Machine {
        Velmora::Ref<CoffeeDispenserMachine> machine;
        std::size_t cups;
    };
    struct Lane {
        Velmora::Ref<DriveThru> lane;
        int arrived, sold;
    };
    struct Pending {
        double at;
        float pitch;
    };

    void Begin();
    void Play(const std::string& clip, float volume, float pitch = 1.0f);
    void OnBalance(std::int32_t from, std::int32_t to);
    int Levels() const;
    bool WatchUnlockers();
    void WatchMachines();
    void WatchAngry(double now);

    Velmora::Scene& scene_;
    bool begun_ = false;
    Velmora::Ref<ProductCollector> carried_;
    Velmora::Ref<Shop> shop_;
    Velmora::Ref<StaffManager> staff_;
    Velmora::Ref<OfficeHRUI> hr_;
    Velmora::Ref<OfficeUpgradeUI> office_;
    std::vector<Watched> unlockers_;
    std::vector<Machine> machines_;
    std::vector<Lane> lanes_;
    std::map<std::uint64_t, double> angrySince_; // bubbles shown now, by handle: when they last sounded
    std::vector<Velmora::ScopedConnection> connections_;
    std::vector<Pending> coins_;
    std::int64_t spent_ = 0; // since the last frame
    int staffCount_ = 0, levels_ = 0;
    double lastTick_ = -1.0, lastAngry_ = -1e9, lastBrew_ = -1e9, nextAngryScan_ = 0.0;
};
