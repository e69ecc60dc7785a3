// The drive-thru (packing station, lane and cars) and the tutorial's markers.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/Saving/SaveableEntity.h"
#include "game/customers/Table.h"
#include "game/money/MoneyZone.h"
#include "game/products/ProductCollector.h"
#include "game/progression/EntityUnlocker.h"
#include "game/progression/UnlockableEntity.h"
#include "game/scene/ShopBuilder.h"
#include "game/scene/ShopDriveThru.h"
#include "game/scene/ShopLooks.h"
#include "game/stations/DriveThru.h"
#include "game/stations/DriveThruStation.h"
#include "game/stations/DriveThruWorker.h"
#include "game/stations/ProductDropArea.h"
#include "game/stations/ProductPickupArea.h"
#include "game/stats/ShopStats.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPart.h"
#include "game/workers/WorkerPlayer.h"

#include <stdexcept>

using Velmora::GameObject;
using Velmora::PrimitiveType;
using Velmora::Transform;
using namespace ShopLooks;

namespace {

constexpr glm::vec4 kLaneGrey{0.35f, 0.36f, 0.38f, 1.0f};
constexpr glm::vec4 kMarkerYellow{1.0f, 0.8f, 0.15f, 1.0f};

// A counter-like piece facing -z: a solid block with its trigger zone reaching out in front, where the
// player stands.
GameObject& Piece(Velmora::Scene& scene, const std::string& name, Transform& parent, glm::vec3 at,
                  glm::vec4 color, const ShopLayout::Zone& zone) {
    GameObject& go = Child(scene, name, &parent);
    // The layout gives these places in world space, so they are set as such. Passing them to Child
    // as an offset would add the parent's position a second time.
    go.transform().SetPosition(at);
    AddZone(go, zone, ShopLayers::kZones);
    GameObject& block =
        Part(scene, go.transform(), "Block", PrimitiveType::Box, {}, {0.9f, 0.8f, 0.7f}, color);
    // The solid box goes on the block and not on the piece itself, which already carries the
    // trigger zone and its layer. On that layer the box would be ignored by everything the zones
    // ignore.
    auto& solid = block.AddComponent<Velmora::BoxCollider>();
    solid.SetSize({0.9f, 0.8f, 0.7f});
    solid.SetCenter({0.0f, 0.4f, 0.0f});
    auto& nav = block.AddComponent<Velmora::NavMeshSource>();
    nav.kind = Velmora::NavMeshSourceKind::Obstacle;
    // Read back from the collider, so the navigation obstacle cannot drift from it when the
    // block's size changes. The centre at 0.4 is half the height and makes the box stand on the
    // piece's origin.
    nav.size = solid.size();
    nav.center = solid.center();
    return go;
}

void Problems(const std::vector<std::string>& problems) {
    // The data was checked when it was read; what is left is a builder bug.
    if (!problems.empty()) throw std::logic_error(problems.front());
}

} // namespace

void ShopBuilder::AddDriveThru() {
    const ShopLayout::DriveThru& d = layout_.driveThru;
    // Without a drive-thru driveThru_ stays null and this function leaves stats_.packsSold alone,
    // so later steps must check before using either.
    if (!d.present) return;
    GameObject& root = Child(scene_, "DriveThru", nullptr, d.station);
    driveThru_ = &root;
    // Sits on the root, so the station and the lane are unlocked as one.
    root.AddComponent<UnlockableEntity>();
    Transform& at = root.transform();

    // The packing station: cups onto the counter, packs filled on the table, full ones out on the column.
    GameObject& counterObject =
        Piece(scene_, "PackingCounter", at, d.counter, kWood, layout_.zones.driveThruPiece);
    auto& counter = counterObject.AddComponent<ProductDropArea>();
    // The counter takes loose cups and the lane window further down takes CoffeeToGo packs. The
    // differing types keep a cup from being handed straight to a car.
    counter.productType = ProductTypeEnum::CoffeeCup;
    counter.positionsHolder = &SlotGrid(scene_, counterObject.transform(), "Slots",
                                        {0.0f, layout_.counterTop, 0.0f}, "Slot", 4, 2, 2, {0.4f, 0.3f});
    stats_.Watch(counter);

    GameObject& pickupObject =
        Piece(scene_, "PackPickup", at, d.pickup, kSteel, layout_.zones.driveThruPiece);
    auto& pickup = pickupObject.AddComponent<ProductPickupArea>();
    pickup.productHolder =
        &Child(scene_, "Column", &pickupObject.transform(), {0.0f, layout_.counterTop, 0.0f}).transform();

    GameObject& stationObject = Child(scene_, "PackingStation", &at);
    stationObject.transform().SetPosition(d.station);
    Part(scene_, stationObject.transform(), "Table", PrimitiveType::Box, {}, {1.0f, 0.8f, 0.8f}, kDarkWood);
    auto& station = stationObject.AddComponent<DriveThruStation>();
    station.dropArea = &counter;
    station.pickupArea = &pickup;
    station.processingPoint =
        &Child(scene_, "ProcessingPoint", &stationObject.transform(), {0.0f, layout_.counterTop, 0.0f})
             .transform();
    // Tied to the tuned cup height so that a change there carries over to the packs: cups 0.3 high
    // give 0.38.
    station.togoPackPrefab = TogoPackPrefab(d.packSlots, 0.08f + tuning_.cupHeight);
    station.productionSpeed = d.productionSpeed;
    // Stands on the +z side, beyond the table's edge at 0.4, because the pieces open toward -z
    // where the player comes.
    GameObject& figure = Child(scene_, "Packer", &stationObject.transform(), {0.0f, 0.0f, 0.75f});
    figure.AddComponent<Velmora::Animator>().SetController(Velmora::AnimatorPresets::Worker());
    Figure(scene_, figure.transform(), {}, {0.6f, 1.3f, 0.5f}, kApron);
    Part(scene_, figure.transform(), "Head", PrimitiveType::Sphere, {0.0f, 1.25f, 0.0f},
         {0.45f, 0.45f, 0.45f}, kSkin);
    station.worker = &figure.AddComponent<DriveThruWorker>();
    // Checked once all references are set; any earlier it would look at fields that are not wired
    // yet.
    Problems(station.Validate());

    // The lane: the window counter inside, the road outside, and the pile where the cars pay.
    GameObject& windowObject =
        Piece(scene_, "LaneWindow", at, d.window, kMachineRed, layout_.zones.driveThruPiece);
    auto& window = windowObject.AddComponent<ProductDropArea>();
    window.productType = ProductTypeEnum::CoffeeToGo;
    window.positionsHolder = &SlotGrid(scene_, windowObject.transform(), "Slots",
                                       {0.0f, layout_.counterTop, 0.0f}, "Slot", 2, 2, 1, {0.4f, 0.0f});

    // Always present, outside the guarded root, so a restore finds it (an empty pile shows nothing).
    GameObject& pileObject = Child(scene_, d.moneyId, nullptr, d.pile);
    AddZone(pileObject, layout_.zones.pile, ShopLayers::kZones);
    auto& pile = pileObject.AddComponent<MoneyZone>();
    const MoneyZone* tablePile = scene_.FindObjectOfType<MoneyZone>(true);
    if (!tablePile) throw std::logic_error("the drive-thru's pile needs the tables' bill template");
    pile.moneyPrefab = tablePile->moneyPrefab;
    pile.moneyObjectAmount = tuning_.billsPerPack;
    pile.maxRotation = tuning_.billMaxRotation;
    pile.moneyPositionsHolder = &SlotGrid(scene_, pileObject.transform(), "Cells", {0.0f, 0.02f, 0.0f},
                                          "Cell", 4, 2, 2, {0.5f, 0.4f});
    pileObject.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = d.moneyId;
    // Unlike the pile, the mat is a child of the guarded root, so it shares the root's state. Its
    // place is then set in world space to lie under the pile.
    GameObject& mat = Part(scene_, at, "PileMat", PrimitiveType::Box, {}, {1.2f, 0.015f, 0.8f}, kBillGreen);
    mat.transform().SetPosition(d.pile);

    GameObject& road = Part(scene_, at, "Road", PrimitiveType::Box, {}, {2.6f, 0.02f, 1.0f}, kLaneGrey);
    const glm::vec3 span = d.end - d.start;
    road.transform().SetPosition((d.start + d.end) * 0.5f);
    // Same turn as for the walls: the road's local z axis is pointed from the lane's start to its
    // end.
    road.transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(span.x, span.z)), 0.0f});
    // The box is 1 long, so its z scale is its length. A lane of 20 gives 24, and since the road
    // is centred on the lane it runs 2 past either end.
    road.transform().SetLocalScale({1.0f, 1.0f, (glm::length(span) + 4.0f) / 1.0f});
    auto& lane = root.AddComponent<DriveThru>();
    lane.productDropArea = &window;
    lane.moneyZone = &pile;
    for (const glm::vec4& color : d.cars)
        lane.carPrefabs.push_back(DriveThruCarPrefab(color));
    // The points hang below the root but are placed in world space, and all share carYaw, so a car
    // keeps one heading from start to end. Capturing by reference is fine because the lambda is
    // not kept beyond this function.
    auto point = [&](const char* name, glm::vec3 p) -> Transform* {
        GameObject& go = Child(scene_, name, &at);
        go.transform().SetPosition(p);
        go.transform().SetEulerAngles({0.0f, d.carYaw, 0.0f});
        return &go.transform();
    };
    lane.startPoint = point("CarStart", d.start);
    lane.waitPoint = point("CarWindow", d.wait);
    lane.endPoint = point("CarEnd", d.end);
    Problems(lane.Validate());

    // The callback lives in the stats and may outlast the lane. The Ref tests false once the lane
    // is gone, and the count then reads 0 where a plain pointer would dangle.
    const Velmora::Ref<DriveThru> laneRef(lane);
    stats_.packsSold = [laneRef] { return laneRef ? laneRef->packsSold : 0; };
}

// Whether the player did what a marker asks; none for a marker cleared by walking into it. Names were
// checked with the data.
std::function<bool()> ShopBuilder::TutorialCheck(const ShopLayout::TutorialMarker& m) {
    // Concerns the player alone, so it returns before any target is looked up.
    if (m.asks == "pickUp") {
        const Velmora::Ref<ProductCollector> carried(player_->GetComponent<ProductCollector>());
        return [carried] { return carried && carried->IsCarryingProducts(); };
    }
    Velmora::GameObject* target = nullptr;
    // The target's id can name a table, a table's pile, an unlock spot or the drive-thru's pile.
    // The lookup relies on tables_ and spots_ having the same order as the layout. The loops do
    // not stop at a match, so with a duplicate id the later one wins.
    for (std::size_t i = 0; i < layout_.tables.size(); ++i) {
        if (layout_.tables[i].id == m.target) target = tables_[i];
        if (layout_.tables[i].moneyId == m.target)
            target = &tables_[i]->GetComponent<Table>()->moneyZone->gameObject();
    }
    for (std::size_t i = 0; i < layout_.unlockSpots.size(); ++i)
        if (layout_.unlockSpots[i].id == m.target) target = spots_[i];
    // No member keeps this pile, so it is found by its object name, which AddDriveThru sets to
    // moneyId.
    if (!target && layout_.driveThru.present && layout_.driveThru.moneyId == m.target)
        target = scene_.Find(m.target);
    if (m.asks == "serve") {
        // The target may have just one of the two components. The other Ref is then empty and its
        // half of the test stays false.
        const Velmora::Ref<Table> table(target ? target->GetComponent<Table>() : nullptr);
        const Velmora::Ref<ProductDropArea> counter(target ? target->GetComponent<ProductDropArea>()
                                                           : nullptr);
        // Cups on the counter, or already turned into money.
        return [table, counter] {
            const MoneyZone* pile = table ? table->moneyZone.Get() : nullptr;
            // Collected bills count as well, because the pile may be empty again when this is
            // asked: nothing lying there but 3 collected still means someone was served.
            return (counter && counter->HasProducts()) ||
                   (pile && (pile->GetMoneyAmount() > 0 || pile->billsCollected > 0));
        };
    }
    if (m.asks == "collect") {
        const Velmora::Ref<MoneyZone> pile(target ? target->GetComponent<MoneyZone>() : nullptr);
        // Asks for the bills collected and not for the amount on the pile, which shrinks as the
        // player picks it up.
        return [pile] { return pile && pile->billsCollected > 0; };
    }
    if (m.asks == "pay") {
        const Velmora::Ref<EntityUnlocker> spot(target ? target->GetComponent<EntityUnlocker>() : nullptr);
        return [spot] { return spot && spot->IsPaid(); };
    }
    return {};
}

void ShopBuilder::AddTutorial() {
    const ShopLayout::Tutorial& t = layout_.tutorial;
    // A layout without a tutorial id gets no tutorial object, and stats_.tutorialStep is left
    // alone.
    if (t.id.empty()) return;
    GameObject& go = scene_.CreateObject("Tutorial");
    auto& manager = go.AddComponent<TutorialManager>();
    go.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = t.id;
    for (std::size_t i = 0; i < t.markers.size(); ++i) {
        const auto& m = t.markers[i];
        GameObject& marker = Child(scene_, "TutorialMarker" + std::to_string(i), &go.transform());
        marker.transform().SetPosition(m.position);
        marker.SetActive(false); // the manager shows one at a time
        AddZone(marker, layout_.zones.tutorialMarker, ShopLayers::kZones);
        Part(scene_, marker.transform(), "Ring", PrimitiveType::Cylinder, {0.0f, 0.01f, 0.0f},
             {1.1f, 0.02f, 1.1f}, {kMarkerYellow.r, kMarkerYellow.g, kMarkerYellow.b, 0.6f});
        GameObject& arrow = Child(scene_, "Arrow", &marker.transform(), {0.0f, 2.6f, 0.0f});
        GameObject& cone = Part(scene_, arrow.transform(), "Tip", PrimitiveType::Cone, {}, {0.6f, 0.7f, 0.6f},
                                kMarkerYellow);
        cone.transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f}); // pointing down at the spot

        // The view of this marker: the main camera's angle, closer in.
        GameObject& view = Child(scene_, "TutorialCamera", nullptr);
        auto& camera = view.AddComponent<Velmora::Camera>();
        camera.priority = 10;
        camera.fieldOfView = layout_.cameraFieldOfView;
        camera.farClipPlane = 200.0f;
        // The rotation must come first, since the position is worked out from forward(). Backing
        // away from the marker along that direction puts it in the middle of the view; with a
        // camera distance of 20 the view stands 12 away.
        view.transform().SetEulerAngles({layout_.cameraPitch, layout_.cameraYaw, 0.0f});
        view.transform().SetPosition(m.position -
                                     view.transform().forward() * (layout_.cameraDistance * 0.6f));
        view.SetActive(false);

        auto& part = marker.AddComponent<TutorialPart>();
        part.tutorialPanel = &arrow.transform();
        part.tutorialCamera = &view;
        part.moveCameraOnStart = m.moveCameraOnStart;
        part.distanceToShowCamera = t.distanceToShowCamera;
        part.cameraHoldSeconds = t.cameraHoldSeconds;
        part.isDone = TutorialCheck(m);
        // Added in layout order, so an index into this list is also the marker's place in the
        // data.
        manager.tutorials.emplace_back(part);
    }
    // Guarded like the lane's count. With the manager gone the step reads 0, the same value as for
    // the first marker.
    const Velmora::Ref<TutorialManager> managerRef(manager);
    stats_.tutorialStep = [managerRef] { return managerRef ? managerRef->currentTutorialIndex : 0; };
}
