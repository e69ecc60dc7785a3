#pragma once

#include "engine/core/Ref.h"
#include "game/scene/ShopStaff.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace Velmora {
class Component;
class Scene;
namespace Currency {
class CurrencyManager;
}
namespace Managers {
class GameplayManager;
}
} // namespace Velmora

class CoffeeDispenserMachine;
class DriveThru;
class DriveThruStation;
class FreeJoystick;
class EntityUnlocker;
class MoneyZone;
class PlayerController;
class ProductCollector;
class Shop;
class WelcomeBack;

// Plays the shop the way a person does: by pressing, dragging and lifting a finger on the joystick through
// the scene's InputSystem. It looks at the shop to decide (fetch cups from the fullest machine, serve the
// table that needs them most, collect money, pay unlock spots it can afford) but never changes game state
// itself. Call Step once before every frame of the scene it plays; a new scene starts it afresh.
class Autopilot {
public:
    static constexpr int kPointerId = 7;

    void Step(Velmora::Scene& scene);

    // Pack: cups to the drive-thru's station; TakePacks: full packs off its column; Deliver: packs to its
    // window.
    enum class Task { None, Fetch, Serve, Collect, Pay, Pack, TakePacks, Deliver, Shop };
    Task task() const { return task_; }

private:
    // The shop's fixed cast, looked up once per scene (the shop never adds machines, piles or spots).
    struct Cast {
        Velmora::Ref<PlayerController> player;
        Velmora::Ref<ProductCollector> collector;
        Velmora::Ref<Velmora::Currency::CurrencyManager> currency;
        Velmora::Ref<Velmora::Managers::GameplayManager> gameplay;
        Velmora::Ref<Shop> shop;
        Velmora::Ref<FreeJoystick> joystick;
        std::vector<Velmora::Ref<CoffeeDispenserMachine>> machines;
        std::vector<Velmora::Ref<MoneyZone>> piles;
        std::vector<Velmora::Ref<EntityUnlocker>> spots;
        Velmora::Ref<DriveThruStation> station; // none without a drive-thru
        Velmora::Ref<DriveThru> lane;
        Velmora::Ref<WelcomeBack> welcome; // the offer after a time away
    };
    bool DriveThruOpen() const;
    bool StationWantsCups() const;
    void Choose(Velmora::Scene& scene);
    bool Done(Velmora::Scene& scene) const;
    void Steer(Velmora::Scene& scene, glm::vec3 from);
    void Press(Velmora::Scene& scene, glm::vec2 stick);
    void Lift(Velmora::Scene& scene);

    const Velmora::Scene* scene_ = nullptr;
    Cast cast_;
    std::uint64_t sceneSerial_ = 0;
    Task task_ = Task::None;
    Velmora::Ref<Velmora::Component> target_;
    glm::vec3 goal_{0.0f};
    double taskStarted_ = 0.0;
    double idleSince_ = -1.0; // at a machine with nothing to take, since
    bool pressed_ = false;
    bool arrived_ = false;
    std::vector<glm::vec3> corners_;
    std::optional<OfficeErrand> errand_; // the purchase of a Shop task
    double pathAt_ = -1.0;
    glm::vec3 lastPosition_{0.0f};
    double lastMoved_ = 0.0;
};
