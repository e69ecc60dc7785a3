#include "kit/StaffKit.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AI/AIMovement.h"
#include "framework/Animations/AnimationControllerCarrier.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Managers/VersionManager.h"
#include "framework/Saving/SaveableEntity.h"
#include "framework/Saving/SavingSystem.h"
#include "framework/Saving/SavingWrapper.h"
#include "game/products/ProductCollector.h"
#include "game/products/ProductPlacer.h"
#include "game/progression/OfficeHR.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/OfficeUpgrade.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/progression/StaffManager.h"
#include "game/progression/UpgradeCardUI.h"
#include "game/scene/ShopBuilder.h"
#include "game/staff/WorkerAI.h"

#include <string>

namespace StaffKit {

using Velmora::GameObject;
using Velmora::Scene;
using Velmora::Transform;

Velmora::Prefab StaffWorker(const WorkerOptions& o) {
    return [o](Scene& scene) -> GameObject& {
        auto build = scene.DeferAwake();
        GameObject& go = scene.CreateObject("Staff");
        go.layer = ShopLayers::kPlayer; // as the game's staff: zones see it, customers walk through it
        auto& agent = go.AddComponent<Velmora::NavMeshAgent>();
        agent.radius = 0.3f;
        agent.speed = o.agentSpeed;
        go.AddComponent<Velmora::Animator>().SetController(Velmora::AnimatorPresets::Character());
        go.AddComponent<Velmora::Animations::AnimationControllerCarrier>();
        go.AddComponent<Velmora::AI::AIMovement>();
        auto& body = go.AddComponent<Velmora::SphereCollider>();
        body.radius = 0.4f;
        body.isTrigger = true;
        auto& rigidbody = go.AddComponent<Velmora::Rigidbody>();
        rigidbody.isKinematic = true;
        rigidbody.useGravity = false;
        auto& collector = go.AddComponent<ProductCollector>();
        GameObject& holder = scene.CreateObject("Holder", &go.transform());
        holder.transform().SetLocalPosition({0.0f, 1.0f, 0.4f});
        collector.productHolder = &holder.transform();
        collector.speed = collector.delay / o.carrySeconds;
        auto& placer = go.AddComponent<ProductPlacer>();
        placer.speed = placer.delay / o.carrySeconds;
        auto& worker = go.AddComponent<WorkerAI>();
        worker.servingThreshold = o.servingThreshold;
        GameObject& max = scene.CreateObject("Max", &go.transform());
        max.SetActive(false);
        worker.maxIndicator = &max;
        return go;
    };
}

UpgradeCardUI& MakeCard(Scene& scene, Transform& parent, int dots) {
    GameObject& go = scene.CreateObject("Card", &parent);
    auto& card = go.AddComponent<UpgradeCardUI>();
    card.indicatorColor = {0.2f, 0.8f, 0.3f, 1.0f};
    for (int k = 0; k < dots; ++k) {
        auto& dot =
            scene.CreateObject("Dot" + std::to_string(k), &go.transform()).AddComponent<Velmora::Image>();
        dot.color = {0.5f, 0.5f, 0.5f, 1.0f};
        card.dots.emplace_back(dot);
    }
    card.priceText = &scene.CreateObject("Price", &go.transform()).AddComponent<Velmora::Text>();
    card.purchaseButton = &scene.CreateObject("Buy", &go.transform()).AddComponent<Velmora::Button>();
    card.currencyIcon = &scene.CreateObject("CurrencyIcon", &go.transform());
    return card;
}

namespace {

GameObject& Zone(Scene& scene, const std::string& name, glm::vec3 at) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(at);
    auto& box = go.AddComponent<Velmora::BoxCollider>();
    box.size = {3.0f, 2.0f, 3.0f};
    box.isTrigger = true;
    return go;
}

void WithCard(Scene& scene, Transform& panel, Upgrade& track) {
    track.upgradeCardUI = &MakeCard(scene, panel, track.PurchaseCount());
}

GameObject& Panel(Scene& scene, const std::string& name, bool saving) {
    GameObject& go = scene.CreateObject(name, nullptr, /*active=*/false);
    if (saving) go.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = name;
    return go;
}

} // namespace

std::vector<WorkerAI*> Offices::Workers() const {
    std::vector<WorkerAI*> out;
    for (const auto& ref : staff->workers)
        out.push_back(ref.Get());
    return out;
}

Offices Add(Scene& scene, const Options& o) {
    Offices offices;
    auto build = scene.DeferAwake();
    if (o.saving && !scene.FindObjectOfType<Velmora::Saving::SavingWrapper>(true)) {
        GameObject& go = scene.CreateObject("Saving");
        auto& records = go.AddComponent<Velmora::Managers::PlayerRecordsManager>();
        go.AddComponent<Velmora::Managers::VersionManager>().playerRecordsManager = &records;
        go.AddComponent<Velmora::Saving::SavingSystem>().writeOptions.flushToDisk = false;
        go.AddComponent<Velmora::Saving::SavingWrapper>();
    }

    GameObject& manager = scene.CreateObject("StaffManager");
    offices.staff = &manager.AddComponent<StaffManager>();
    offices.staff->staffWorkerPrefab = StaffWorker(o.worker);
    for (std::size_t k = 0; k < o.spawnPoints.size(); ++k) {
        Transform& point =
            scene.CreateObject("SpawnPoint" + std::to_string(k), &manager.transform()).transform();
        point.SetPosition(o.spawnPoints[k]);
        offices.staff->workerSpawnPoints.emplace_back(point);
        offices.spawnPoints.push_back(&point);
    }

    GameObject& hrPanel = Panel(scene, "HrPanel", o.saving);
    offices.hr = &hrPanel.AddComponent<OfficeHRUI>();
    offices.hr->speedUpgrade = o.staffSpeed;
    offices.hr->capacityUpgrade = o.staffCapacity;
    offices.hr->countUpgrade = o.staffCount;
    WithCard(scene, hrPanel.transform(), offices.hr->speedUpgrade);
    WithCard(scene, hrPanel.transform(), offices.hr->capacityUpgrade);
    WithCard(scene, hrPanel.transform(), offices.hr->countUpgrade);
    offices.hrZone = &Zone(scene, "HrOffice", o.hrOffice).AddComponent<OfficeHR>();

    GameObject& upgradePanel = Panel(scene, "UpgradePanel", o.saving);
    offices.upgrades = &upgradePanel.AddComponent<OfficeUpgradeUI>();
    offices.upgrades->speedUpgrade = o.playerSpeed;
    offices.upgrades->capacityUpgrade = o.playerCapacity;
    offices.upgrades->priceUpgrade = o.shopPrice;
    WithCard(scene, upgradePanel.transform(), offices.upgrades->speedUpgrade);
    WithCard(scene, upgradePanel.transform(), offices.upgrades->capacityUpgrade);
    WithCard(scene, upgradePanel.transform(), offices.upgrades->priceUpgrade);
    offices.upgradeZone = &Zone(scene, "UpgradeOffice", o.upgradeOffice).AddComponent<OfficeUpgrade>();
    return offices;
}

} // namespace StaffKit
