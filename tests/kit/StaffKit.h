#pragma once

#include "engine/core/Scene.h"
#include "game/progression/Upgrade.h"
#include "game/scene/ShopStaff.h"

#include <glm/vec3.hpp>
#include <vector>

class OfficeHR;
class OfficeHRUI;
class OfficeUpgrade;
class OfficeUpgradeUI;
class StaffManager;
class UpgradeCardUI;
class WorkerAI;

// The staff and the two offices for scene tests and benchmarks, as staff data for ShopScene::Build (the
// game's builder makes them with the rest of the shop), and the pieces found in the built scene.
namespace StaffKit {

struct WorkerOptions {
    float carrySeconds = 0.2f; // pick-up and drop cooldowns
    float servingThreshold = 1.0f;
    float agentSpeed = 3.5f; // before the first staff speed applies
};

// A card with `dots` dots, a price text and a button, on a new child of `parent`.
UpgradeCardUI& MakeCard(Velmora::Scene& scene, Velmora::Transform& parent, int dots);

struct Options {
    WorkerOptions worker;
    std::vector<glm::vec3> spawnPoints{{-20.0f, 0.0f, -6.0f}, {-19.0f, 0.0f, -6.0f}, {-18.0f, 0.0f, -6.0f}};
    Upgrade staffSpeed{{}, {10, 20}, {3.0f, 4.0f, 5.0f}, {}};
    Upgrade staffCapacity{{}, {10, 20}, {2.0f, 3.0f, 4.0f}, {}};
    Upgrade staffCount{{}, {50, 100}, {1.0f, 2.0f, 3.0f}, {}};
    Upgrade playerSpeed{{}, {10, 20}, {5.0f, 6.0f, 7.0f}, {}};
    Upgrade playerCapacity{{}, {10, 20}, {4.0f, 6.0f, 8.0f}, {}};
    Upgrade shopPrice{{}, {30, 60}, {3.0f, 5.0f, 8.0f}, {}};
    glm::vec3 hrOffice{15.0f, 0.0f, 5.0f}; // both offices 3 units wide
    glm::vec3 upgradeOffice{15.0f, 0.0f, -5.0f};
};

// The offices' panels (saveable as "HrPanel" and "UpgradePanel"), their tracks with a card of one dot per
// price, the spawn points and the staff's template, as staff.json would give them.
ShopStaffData MakeData(const Options& options = {});

struct Offices {
    StaffManager* staff = nullptr;
    OfficeHR* hrZone = nullptr;
    OfficeHRUI* hr = nullptr;
    OfficeUpgrade* upgradeZone = nullptr;
    OfficeUpgradeUI* upgrades = nullptr;
    std::vector<Velmora::Transform*> spawnPoints;

    std::vector<WorkerAI*> Workers() const;
};

// The staff manager and both offices of a shop built with MakeData.
Offices Find(Velmora::Scene& scene);

} // namespace StaffKit
