#pragma once

#include "engine/core/Ref.h"
#include "game/scene/ShopData.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Velmora {
class BoxCollider;
class GameObject;
class Scene;
class Transform;
namespace Currency {
class CurrencyManager;
}
namespace Managers {
class GameplayManager;
}
} // namespace Velmora

class FreeJoystick;
class ProductDropArea;
class ShopStats;
class WorkerPlayer;

// Assembles the coffee shop from checked data into an empty scene. Call it from the scene's builder (the
// scene manager holds Awake back until it returns), so every collaborator exists before anyone looks.
class ShopBuilder {
public:
    ShopBuilder(Velmora::Scene& scene, const ShopData& data);
    void Build();

private:
    void AddManagers();
    void AddFloor();
    void AddPlayer();
    void AddCamera();
    void AddMachines();
    void AddTables();
    void AddCustomers();
    void AddDriveThru(); // before AddUnlockSpots: a spot may guard it
    void AddUnlockSpots();
    void BindEvents();
    void AddHud();
    void AddStartScreen();
    void AddSaving();
    void AddReserved();
    void AddTutorial();
    std::function<bool()> TutorialCheck(const ShopLayout::TutorialMarker& marker);

    Velmora::Scene& scene_;
    const ShopData& data_;
    const ShopLayout& layout_;
    const ShopTuning& tuning_;
    ShopStats& stats_;
    Velmora::Managers::GameplayManager* gameplay_ = nullptr;
    Velmora::Currency::CurrencyManager* currency_ = nullptr;
    WorkerPlayer* player_ = nullptr;
    Velmora::GameObject* startScreen_ = nullptr;
    std::vector<Velmora::GameObject*> tables_; // by layout index
    std::vector<Velmora::GameObject*> spots_;  // by layout index
    Velmora::GameObject* driveThru_ = nullptr; // the guarded root of the station and the lane
};

// Builds the shop; the data must have come from LoadShopData.
void BuildCoffeeShop(Velmora::Scene& scene, const ShopData& data);

// A trigger box on `go` as `zone` describes it, `go` on `layer`.
Velmora::BoxCollider& AddZone(Velmora::GameObject& go, const ShopLayout::Zone& zone, int layer);

// Physics layers of the shop.
namespace ShopLayers {
inline constexpr int kDefault = 0;
inline constexpr int kPlayer = 1;
inline constexpr int kCustomers = 2;
inline constexpr int kZones = 3;
inline constexpr int kExit = 4;
} // namespace ShopLayers
