#pragma once

#include "kit/ShopTestKit.h"

#include <cstdint>
#include <vector>

class CoffeeDispenserMachine;
class CustomerQueue;
class CustomersManager;
class EntityUnlocker;
class MoneyZone;
class Shop;
class Table;
class WorkerPlayer;

struct ShopData;
struct ShopStaffData;

// A small shop built by the game's ShopBuilder, for scene tests, the soak and the benchmark: the managers,
// the player (with balance, carry stack and controls), one coffee machine, `tables` tables in rows of five
// (each with `seatsPerTable` seats, a counter, a money pile and an unlock spot; the first `openTables` spots
// are free, the others cost `unlockPrice`), the line, the spawner, the entrance, the exit and the saving
// object; with staff data (StaffKit::MakeData), the staff manager and both offices too. Nothing runs before
// the first touch.
namespace ShopScene {

struct Options {
    int tables = 2;
    int openTables = 1;
    int seatsPerTable = 2;
    int lineSpots = 3;
    int price = 3;
    std::int32_t unlockPrice = 100;
    float minSitTime = 4.0f;
    float maxSitTime = 6.0f;
    float productUseTime = 1.0f;
    float productionRate = 4.0f; // cups per second
    float carrySeconds = 0.1f;   // the player's pick-up and drop cooldowns
    int carryCapacity = 10;
};

struct Fixture {
    ShopTestKit::Managers managers;
    ShopTestKit::Player player;
    WorkerPlayer* worker = nullptr;
    CoffeeDispenserMachine* machine = nullptr;
    Shop* shop = nullptr;
    CustomerQueue* queue = nullptr;
    CustomersManager* spawner = nullptr;
    std::vector<Table*> tables;
    std::vector<MoneyZone*> piles;
    std::vector<EntityUnlocker*> spots;
    glm::vec3 machinePosition{0.0f}; // where the player stands to take cups
    glm::vec3 spawnPosition{0.0f};
    glm::vec3 exitPosition{0.0f};

    // Teleports the player (the physics sees it in the next fixed step).
    void PutPlayerAt(const glm::vec3& position) const;
    glm::vec3 CounterOf(int table) const; // beside the table, in its counter's zone
    glm::vec3 PileOf(int table) const;
    glm::vec3 SpotOf(int table) const;
    // Bills put on all piles, bills collected from them, and bills lying on them now.
    std::int64_t BillsAdded() const;
    std::int64_t BillsCollected() const;
    std::int64_t BillsOnPiles() const;
    std::int64_t MoneyCollected() const;
    int SeatedCustomers() const;
};

// The shop's data, as a data folder would give it.
ShopData MakeData(const Options& options = {});
Fixture Build(Velmora::Scene& scene, const Options& options = {});
Fixture Build(Velmora::Scene& scene, const Options& options, const ShopStaffData& staff);

} // namespace ShopScene
