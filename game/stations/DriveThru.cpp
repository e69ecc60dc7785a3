/*
 * Runs a lane as a loop of callbacks around one car. GetNewCar spawns it and drives it to the
 * window, Update calls ServeCar once the car is ready and a pack lies in the drop area, and
 * SendCar takes the money, drives the car off and calls GetNewCar again. currentCar marks the lane
 * as occupied, and isCarReady marks the only phase in which a sale may start. The tween callbacks
 * hold a Ref to the lane and test it, since the lane can be gone before they run.
 */
#include "game/stations/DriveThru.h"

#include "engine/core/Log.h"
#include "engine/core/TemplateProbe.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/RequiredReference.h"
#include "game/money/MoneyZone.h"
#include "game/products/BaseProduct.h"
#include "game/stations/DriveThruCar.h"
#include "game/stations/ProductDropArea.h"

#include <stdexcept>

using Velmora::Managers::RequiredReference;

DriveThru::DriveThru() {
    RequestHooks(Velmora::HookUpdate);
}

// Collects the failures of all templates instead of stopping at the first. Indexes count from 0,
// so a bad second template is reported as "car template 1".
std::vector<std::string> DriveThru::CheckCarTemplates(const std::vector<Velmora::Prefab>& templates) {
    std::vector<std::string> problems;
    if (templates.empty()) {
        problems.emplace_back("DriveThru: no car templates (at least one is needed)");
        return problems;
    }
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const std::string problem = Velmora::ProbeTemplate(templates[i], [](Velmora::GameObject& root) {
            return root.GetComponent<DriveThruCar>() ? std::string() : "has no DriveThruCar at its root";
        });
        if (!problem.empty())
            problems.push_back("DriveThru: car template " + std::to_string(i) + " " + problem);
    }
    return problems;
}

std::vector<std::string> DriveThru::Validate() const {
    std::vector<std::string> problems = CheckCarTemplates(carPrefabs);
    const auto need = [&problems](bool present, const char* field) {
        if (!present) problems.push_back(std::string("DriveThru: '") + field + "' is not set");
    };
    need(bool(productDropArea), "productDropArea");
    need(bool(moneyZone), "moneyZone");
    need(bool(startPoint), "startPoint");
    need(bool(waitPoint), "waitPoint");
    need(bool(endPoint), "endPoint");
    return problems;
}

void DriveThru::Awake() {
    gameplayManager = scene().FindObjectOfType<Velmora::Managers::GameplayManager>();
}

void DriveThru::Start() {
    // Either the game runs and the car comes now, or the lane waits for onGameStarted. Without a
    // gameplay manager no car is requested at all.
    if (gameplayManager && gameplayManager->IsGameRunning()) {
        GetNewCar();
        return;
    }
    if (gameplayManager) Listen(gameplayManager->onGameStarted, [this] { GetNewCar(); });
}

void DriveThru::Update() {
    if (isCarReady && productDropArea && productDropArea->GetCount() > 0) ServeCar();
}

Velmora::Prefab* DriveThru::GetRandomCar() {
    if (carPrefabs.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: with three templates the index must be 0, 1 or
    // 2. The pointer goes into carPrefabs, so it holds only while that vector is unchanged.
    return &carPrefabs[static_cast<std::size_t>(random().Range(0, static_cast<int>(carPrefabs.size())))];
}

void DriveThru::OnEnable() {
    // A lane hidden when the game started (behind its unlock spot) sends its first car when it shows.
    if (isStarted() && gameplayManager && gameplayManager->IsGameRunning()) GetNewCar();
}

void DriveThru::GetNewCar() {
    // Several paths lead here (Start, onGameStarted, OnEnable, the end of a drive-off), so this
    // guard is what keeps the lane to one car. A hidden lane gets none and asks again in OnEnable.
    if (currentCar || !isActiveAndEnabled()) return;
    Velmora::Prefab* prefab = GetRandomCar();
    if (!prefab) {
        // Rejected with the scene data; a lane built by hand without cars says so once and stays empty.
        if (!reportedNoCars_) Velmora::Log::Error("DriveThru: no car templates; the lane stays empty");
        reportedNoCars_ = true;
        return;
    }
    // Both points are looked up before the car is made, so an exception over a missing one leaves
    // no stray car in the scene.
    Velmora::Transform& start = RequiredReference(startPoint, "DriveThru", "startPoint");
    Velmora::Transform& window = RequiredReference(waitPoint, "DriveThru", "waitPoint");
    Velmora::GameObject& object = scene().Instantiate(*prefab, start.position(), start.rotation(), &start);
    DriveThruCar* car = object.GetComponent<DriveThruCar>();
    if (!car) {
        scene().Destroy(object);
        throw std::runtime_error("DriveThru: the car template has no DriveThruCar at its root");
    }
    currentCar = car;
    ++carsArrived;
    const Velmora::Ref<DriveThru> self(*this);
    MoveCarToPoint(window).OnComplete([self] {
        if (!self || !self->currentCar) return;
        // The bubble is decided once, on arrival. The car becomes ready either way, and ServeCar
        // hides the bubble when a pack comes.
        if (!self->productDropArea || self->productDropArea->GetCount() == 0)
            self->currentCar->ToggleAngryUI(true);
        self->isCarReady = true;
    });
}

// Needs a current car. Reparenting keeps the world pose, so the car does not jump, and a local
// move to zero then ends exactly on the point. With an unrotated, unscaled point 10 units ahead,
// the car starts at a local distance of 10 and covers it in 1.5 s.
Velmora::Tween DriveThru::MoveCarToPoint(Velmora::Transform& point) {
    Velmora::Transform& car = currentCar->transform();
    car.SetParent(&point, true);
    return Velmora::Tweens::LocalMove(car, glm::vec3(0.0f), kDriveSeconds).SetEase(Velmora::kDefaultEase);
}

void DriveThru::ServeCar() {
    DriveThruCar& car = RequiredReference(currentCar, "DriveThru", "currentCar");
    ProductDropArea& lane = RequiredReference(productDropArea, "DriveThru", "productDropArea");
    // Cleared before the pack flies, or the next Update would sell this car a second pack. The
    // pack below is used without a null check because Update has just seen a count above 0.
    isCarReady = false;
    car.ToggleAngryUI(false);
    BaseProduct* pack = lane.GetTopProduct();
    lane.RemoveProduct(*pack);
    ++packsSold;
    const Velmora::Ref<DriveThru> self(*this);
    pack->MoveToTransform(car.transform(), glm::vec3(0.0f), true).OnComplete([self] {
        if (self && self->isActiveAndEnabled()) self->StartRoutine(self->SendCar());
    });
}

Velmora::Routine DriveThru::SendCar() {
    if (!currentCar) co_return;
    RequiredReference(moneyZone, "DriveThru", "moneyZone").AddMoney(currentCar->transform());
    co_await Velmora::Wait::Seconds{kPayPauseSeconds};
    // Checked again because the car may have been destroyed during the pause.
    if (!currentCar) co_return;
    const Velmora::Ref<DriveThru> self(*this);
    MoveCarToPoint(RequiredReference(endPoint, "DriveThru", "endPoint")).OnComplete([self] {
        if (!self) return;
        if (DriveThruCar* car = self->currentCar.Get()) self->scene().Destroy(car->gameObject());
        // GetNewCar refuses to work while currentCar is set, so the Ref is cleared here first and
        // does not depend on when Destroy takes effect.
        self->currentCar.Reset();
        self->GetNewCar();
    });
}
