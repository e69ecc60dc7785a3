/*
 * Turns test options into the staff data a shop is built from and, once the shop is built, looks
 * up the resulting components in its scene. The order is MakeData, the shop build with that data,
 * then Find. MakeCard stands apart from that path and puts together a single upgrade card by hand.
 */
#include "kit/StaffKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/OfficeHR.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/OfficeUpgrade.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/progression/StaffManager.h"
#include "game/progression/UpgradeCardUI.h"
#include "game/scene/ShopStaff.h"
#include "game/staff/WorkerAI.h"

#include <stdexcept>
#include <string>

namespace StaffKit {

using Velmora::GameObject;
using Velmora::Scene;
using Velmora::Transform;

UpgradeCardUI& MakeCard(Scene& scene, Transform& parent, int dots) {
    GameObject& go = scene.CreateObject("Card", &parent);
    auto& card = go.AddComponent<UpgradeCardUI>();
    card.indicatorColor = {0.2f, 0.8f, 0.3f, 1.0f};
    // Two dots give Dot0 and Dot1, listed on the card in that order and grey against its green
    // indicatorColor; zero leaves the list empty.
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

// The default tracks hold one value more than prices, such as prices 10 and 20 with values 3, 4
// and 5.
ShopStaffData::Track AsTrack(const Upgrade& u) {
    return {u.prices, u.values, {}};
}

template <typename T> T* Single(Scene& scene) {
    T* component = scene.FindObjectOfType<T>(true);
    // Stops here with a clear message instead of handing back null, since Find reads through the
    // staff pointer.
    if (!component) throw std::logic_error("the shop was built without its staff: pass StaffKit::MakeData");
    return component;
}

} // namespace

ShopStaffData MakeData(const Options& o) {
    ShopStaffData data;
    data.present = true;
    data.hr = {"HrPanel", o.hrOffice, {3.0f, 0.0f, 3.0f}};
    data.upgrades = {"UpgradePanel", o.upgradeOffice, {3.0f, 0.0f, 3.0f}};
    data.spawnPoints = o.spawnPoints;
    // Separate from the speed track below: by default this is 3.5 while the track starts at 3.
    data.staffSpeed = o.worker.agentSpeed;
    data.carrySeconds = o.worker.carrySeconds;
    data.servingThreshold = o.worker.servingThreshold;
    data.staffSpeedTrack = AsTrack(o.staffSpeed);
    data.staffCapacityTrack = AsTrack(o.staffCapacity);
    data.staffCountTrack = AsTrack(o.staffCount);
    data.playerSpeedTrack = AsTrack(o.playerSpeed);
    data.playerCapacityTrack = AsTrack(o.playerCapacity);
    data.priceTrack = AsTrack(o.shopPrice);
    return data;
}

// Builds a new list at each call, so one taken earlier does not show later changes to the staff's
// workers.
std::vector<WorkerAI*> Offices::Workers() const {
    std::vector<WorkerAI*> out;
    for (const auto& ref : staff->workers)
        out.push_back(ref.Get());
    return out;
}

Offices Find(Scene& scene) {
    Offices offices;
    offices.staff = Single<StaffManager>(scene);
    offices.hrZone = Single<OfficeHR>(scene);
    offices.hr = Single<OfficeHRUI>(scene);
    offices.upgradeZone = Single<OfficeUpgrade>(scene);
    offices.upgrades = Single<OfficeUpgradeUI>(scene);
    for (const auto& point : offices.staff->workerSpawnPoints)
        offices.spawnPoints.push_back(point.Get());
    return offices;
}

} // namespace StaffKit
