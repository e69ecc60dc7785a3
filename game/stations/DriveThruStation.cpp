/*
 * Turns loose cups into full packs, stepped from Update. ProcessToGo provides a pack or hands a
 * full one on, the timer paces the cups, and ProcessCoffeeProduct sends one cup into the pack.
 * processingProduct holds all of this back until the cup's jump completes, so one cup flies at a
 * time and a pack is tested for fullness only between jumps.
 */
#include "game/stations/DriveThruStation.h"

#include "engine/core/Log.h"
#include "engine/core/TemplateProbe.h"
#include "engine/core/Transform.h"
#include "framework/Managers/RequiredReference.h"
#include "game/products/BaseProduct.h"
#include "game/products/TogoPack.h"
#include "game/stations/DriveThruWorker.h"
#include "game/stations/ProductDropArea.h"
#include "game/stations/ProductPickupArea.h"

#include <stdexcept>

using Velmora::Managers::RequiredReference;

DriveThruStation::DriveThruStation() {
    RequestHooks(Velmora::HookUpdate);
}

std::string DriveThruStation::CheckPackTemplate(const Velmora::Prefab& prefab) {
    const std::string problem = Velmora::ProbeTemplate(prefab, [](Velmora::GameObject& root) -> std::string {
        const TogoPack* pack = root.GetComponent<TogoPack>();
        if (!pack) return "has no TogoPack at its root";
        if (!pack->productPositionsHolder || pack->productPositionsHolder->childCount() == 0)
            return "has no slots (productPositionsHolder needs at least one child)";
        return {};
    });
    return problem.empty() ? problem : "DriveThruStation: the to-go pack template " + problem;
}

std::vector<std::string> DriveThruStation::Validate() const {
    std::vector<std::string> problems;
    if (std::string pack = CheckPackTemplate(togoPackPrefab); !pack.empty()) problems.push_back(pack);
    const auto need = [&problems](bool present, const char* field) {
        if (!present) problems.push_back(std::string("DriveThruStation: '") + field + "' is not set");
    };
    need(bool(dropArea), "dropArea");
    need(bool(pickupArea), "pickupArea");
    need(bool(processingPoint), "processingPoint");
    // Written as a negation so that NaN is rejected too. 0 passes and means no wait between cups.
    if (!(productionSpeed >= 0.0f)) problems.emplace_back("DriveThruStation: 'productionSpeed' is below 0");
    return problems;
}

void DriveThruStation::Awake() {
    productionTimer = productionSpeed;
}

void DriveThruStation::Update() {
    // A cup destroyed in the air never lands; the station goes on without it.
    if (processingProduct && !flyingCup_) processingProduct = false;
    if (!processingProduct && !stopped_) ProcessProducts();
}

void DriveThruStation::ProcessProducts() {
    // Called before the timer is looked at, so packs are set up and handed over even while the
    // next cup is still waiting.
    const bool packReady = ProcessToGo();
    productionTimer -= time().deltaTime;
    if (productionTimer > 0.0f) return;
    if (!packReady) {
        // The cup keeps its turn: the timer stays run out until the next pack stands here.
        productionTimer = 0.0f;
        return;
    }
    // The turn is spent even if the counter is empty: with productionSpeed 1, a cup dropped 0.3 s
    // after such a turn waits about 0.7 s more.
    productionTimer = productionSpeed;
    ProcessProduct();
}

bool DriveThruStation::ProcessToGo() {
    if (!currentToGo) {
        Velmora::Transform& point = RequiredReference(processingPoint, "DriveThruStation", "processingPoint");
        Velmora::GameObject& object =
            scene().Instantiate(togoPackPrefab, point.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &point);
        TogoPack* pack = object.GetComponent<TogoPack>();
        if (!pack || pack->IsFull()) {
            // Rejected with the scene data; a station built by hand this way would hand over packs forever.
            scene().Destroy(object);
            stopped_ = true;
            Velmora::Log::Error("DriveThruStation: the to-go pack template has no slots; the station stops");
            return false;
        }
        currentToGo = pack;
    }
    if (!currentToGo->IsFull()) return true;
    RequiredReference(pickupArea, "DriveThruStation", "pickupArea").AddProduct(*currentToGo);
    // The handed-over pack still exists, so without this reset it would be added to the pickup
    // area again on the next call. That call now finds no pack and builds a new one.
    currentToGo.Reset();
    ++packsMade;
    return false;
}

void DriveThruStation::ProcessProduct() {
    if (dropArea && dropArea->GetCount() > 0) ProcessCoffeeProduct();
}

void DriveThruStation::ProcessCoffeeProduct() {
    processingProduct = true;
    if (worker) worker->TriggerWorking();
    BaseProduct* cup = dropArea->GetTopProduct();
    // RemoveProduct also detaches the cup from its parent, so it has to run before the pack takes
    // the cup over.
    dropArea->RemoveProduct(*cup);
    ++cupsPacked;
    // Set in the same call as processingProduct, because Update reads a raised flag with an empty
    // flyingCup_ as a lost cup and would free the station early.
    flyingCup_ = cup;
    const Velmora::Ref<DriveThruStation> self(*this);
    currentToGo->AddProduct(*cup).OnComplete([self] {
        if (!self) return;
        self->processingProduct = false;
        if (self->worker) self->worker->TriggerIdle();
    });
}
