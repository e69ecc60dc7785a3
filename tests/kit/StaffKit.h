#pragma once

#include "engine/core/Scene.h"
#include "game/progression/Upgrade.h"

#include <glm/vec3.hpp>
#include <vector>

class OfficeHR;
class OfficeHRUI;
class OfficeUpgrade;
class OfficeUpgradeUI;
class StaffManager;
class UpgradeCardUI;
class WorkerAI;

// Hired staff and the two offices for scene tests and benchmarks, added to a shop such as ShopScene's.
namespace StaffKit {

struct WorkerOptions {
    float carrySeconds = 0.2f; // pick-up and drop cooldowns
    float servingThreshold = 1.0f;
    float agentSpeed = 3.5f;
};
// A staff worker as the scene builds one: agent, animator, mover, carry stack, a trigger sphere on a
// kinematic body (so zones see it walk) and the WorkerAI.
Velmora::Prefab StaffWorker(const WorkerOptions& options = {});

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
    glm::vec3 hrOffice{15.0f, 0.0f, 5.0f};
    glm::vec3 upgradeOffice{15.0f, 0.0f, -5.0f};
    bool saving = false; // give both panels saveable identifiers (and add a saving object if none exists)
};

struct Offices {
    StaffManager* staff = nullptr;
    OfficeHR* hrZone = nullptr;
    OfficeHRUI* hr = nullptr;
    OfficeUpgrade* upgradeZone = nullptr;
    OfficeUpgradeUI* upgrades = nullptr;
    std::vector<Velmora::Transform*> spawnPoints;

    std::vector<WorkerAI*> Workers() const;
};

// Builds the staff manager, both offices (zones 3 units wide) and their panels (inactive, each card with
// one dot per price) inside its own DeferAwake; call it after the shop is built. With `saving`, the save
// is loaded as the outermost guard ends, before any Start: hold one around the shop and the offices.
Offices Add(Velmora::Scene& scene, const Options& options = {});

} // namespace StaffKit
