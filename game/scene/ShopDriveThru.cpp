/*
 * Turns the drive-thru and tutorial sections of the layout into checked data and supplies the
 * templates for cars and packs. The drive-thru is read first, then the tutorial, whose markers may
 * name the lane's money pile. The reader builds its trial cars and trial pack from the same
 * template functions and hands them to the drive-thru's own checks, so data that cannot make a
 * usable car or pack is refused at load. Tables and unlock spots must already be in the layout,
 * because marker targets are looked up there.
 */
#include "game/scene/ShopDriveThru.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Utilities/DataReader.h"
#include "game/bubbles/CustomerAngryUI.h"
#include "game/products/TogoPack.h"
#include "game/scene/ShopLooks.h"
#include "game/stations/DriveThru.h"
#include "game/stations/DriveThruCar.h"
#include "game/stations/DriveThruStation.h"

#include <cmath>
#include <set>

using Velmora::GameObject;
using Velmora::PrimitiveType;
using namespace ShopLooks;
using ShopRanges::kWorld;
using Velmora::Utilities::DataNode;

namespace {

// Height of the trial pack built while reading; the layout itself holds none for packs.
constexpr float kPackHeight = 0.3f;

void ReadDriveThru(const DataNode& d, ShopLayout::DriveThru& out) {
    out.present = true;
    out.moneyId = d.String("moneyId");
    out.counter = d.Vec3("counter", -kWorld, kWorld);
    out.station = d.Vec3("station", -kWorld, kWorld);
    out.pickup = d.Vec3("pickup", -kWorld, kWorld);
    out.window = d.Vec3("window", -kWorld, kWorld);
    out.pile = d.Vec3("pile", -kWorld, kWorld);
    const DataNode lane = d.Object("lane");
    out.start = lane.Vec3("start", -kWorld, kWorld);
    out.wait = lane.Vec3("wait", -kWorld, kWorld);
    out.end = lane.Vec3("end", -kWorld, kWorld);
    out.carYaw = lane.FloatOr("carYaw", 0.0f, -360.0f, 360.0f);
    out.packSlots = d.Int("packSlots", 0, 12);
    out.productionSpeed = d.Float("productionSpeed", 0.0f, 60.0f);
    // The range lets an empty list through, as packSlots lets 0 through; both are left to the
    // template checks below, which add their reason to the message.
    const DataNode cars = d.Array("cars", 0, 16);
    for (std::size_t i = 0; i < cars.size(); ++i)
        out.cars.push_back(glm::vec4(cars[i].Color("color")));

    // The templates as the game will build them, through the drive-thru's own checks.
    std::vector<Velmora::Prefab> templates;
    for (const glm::vec4& color : out.cars)
        templates.push_back(DriveThruCarPrefab(color));
    // Only the first problem goes into the message, since reading stops there anyway.
    if (const auto problems = DriveThru::CheckCarTemplates(templates); !problems.empty())
        d.FailAt("cars", "expected at least one car (" + problems.front() + ")");
    if (const std::string pack =
            DriveThruStation::CheckPackTemplate(TogoPackPrefab(out.packSlots, kPackHeight));
        !pack.empty())
        d.FailAt("packSlots", "expected a pack with at least one slot (" + pack + ")");
}

// The names a marker's action may target, by action.
std::set<std::string> TutorialTargets(const std::string& asks, const ShopLayout& layout) {
    // An action with no case below, pickUp included, yields an empty set, in which no target is
    // ever found. A new action with a target must be added here as well as to the list
    // ReadTutorial accepts.
    std::set<std::string> names;
    if (asks == "serve")
        for (const auto& table : layout.tables)
            names.insert(table.id);
    if (asks == "collect") {
        for (const auto& table : layout.tables)
            names.insert(table.moneyId);
        if (layout.driveThru.present) names.insert(layout.driveThru.moneyId);
    }
    if (asks == "pay")
        for (const auto& spot : layout.unlockSpots)
            names.insert(spot.id);
    return names;
}

void ReadTutorial(const DataNode& t, ShopLayout& layout) {
    ShopLayout::Tutorial& out = layout.tutorial;
    out.id = t.String("id");
    out.distanceToShowCamera = t.FloatOr("distanceToShowCamera", 5.0f, 0.0f, 1000.0f);
    out.cameraHoldSeconds = t.FloatOr("cameraHoldSeconds", 1.0f, 0.0f, 30.0f);
    const DataNode markers = t.Array("markers", 0, 64);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const DataNode m = markers[i];
        // Both strings stay empty unless the data has "asks"; such a marker is cleared by walking
        // in.
        ShopLayout::TutorialMarker marker{
            m.Vec3("position", -kWorld, kWorld), m.BoolOr("moveCameraOnStart", false), {}, {}};
        if (m.Has("asks")) {
            marker.asks = m.String("asks");
            if (marker.asks != "pickUp" && marker.asks != "serve" && marker.asks != "collect" &&
                marker.asks != "pay")
                m.Member("asks").Expected("pickUp, serve, collect or pay");
            // pickUp takes no target, and one written beside it is not read. For the others the
            // name must be of the right kind: serve looks among the table ids, not among their
            // moneyIds.
            if (marker.asks != "pickUp") {
                marker.target = m.String("target");
                if (!TutorialTargets(marker.asks, layout).contains(marker.target))
                    m.Member("target").Expected(marker.asks == "serve"     ? "a table's id"
                                                : marker.asks == "collect" ? "a money pile's moneyId"
                                                                           : "an unlock spot's id");
            }
        }
        out.markers.push_back(marker);
    }
}

GameObject& Bubble(Velmora::Scene& scene, Velmora::Transform& parent, glm::vec3 local) {
    GameObject& bubble = Child(scene, "AngryBubble", &parent, local);
    bubble.SetActive(false); // shown while a car waits with nothing to take
    bubble.AddComponent<Velmora::Canvas>().renderMode = Velmora::CanvasRenderMode::WorldSpace;
    // At this scale the 150 x 70 canvas measures 1.8 x 0.84 world units.
    bubble.transform().SetLocalScale(glm::vec3(0.012f));
    bubble.AddComponent<Velmora::RectTransform>().sizeDelta = {150.0f, 70.0f};
    // Both children have the canvas's own size, so the backing fills the bubble and the text is
    // laid out over the same area.
    auto child = [&](const char* name) -> GameObject& {
        GameObject& go = Child(scene, name, &bubble.transform());
        go.AddComponent<Velmora::RectTransform>().sizeDelta = {150.0f, 70.0f};
        return go;
    };
    auto& back = child("Back").AddComponent<Velmora::Image>();
    back.color = {1.0f, 1.0f, 1.0f, 0.95f};
    back.sprite = "round";
    auto& text = child("Curse").AddComponent<Velmora::Text>();
    text.fontSize = 44.0f;
    text.color = kAngry;
    bubble.AddComponent<CustomerAngryUI>().text = &text;
    return bubble;
}

} // namespace

// An absent section leaves its part of the layout as it was, so driveThru.present stays false by
// default. Swapping the two lines would refuse a collect marker aimed at the lane's pile, which
// counts as a target only once the drive-thru is read.
void ReadDriveThruAndTutorial(const DataNode& root, ShopLayout& layout) {
    if (root.Has("driveThru")) ReadDriveThru(root.Object("driveThru"), layout.driveThru);
    if (root.Has("tutorial")) ReadTutorial(root.Object("tutorial"), layout);
}

// The colour is captured by value, so the prefab can be kept and run after this call has returned;
// each run makes a new car.
Velmora::Prefab DriveThruCarPrefab(glm::vec4 color) {
    return [color](Velmora::Scene& scene) -> GameObject& {
        auto wake = scene.DeferAwake(); // every field is set before anything wakes
        GameObject& go = scene.CreateObject("Car");
        auto& car = go.AddComponent<DriveThruCar>();
        // One box of the car's size and paint; the window draws the "car" material as a car model.
        Part(scene, go.transform(), "Body", PrimitiveType::Box, {}, {1.7f, 1.25f, 3.4f}, color)
            .GetComponent<Velmora::Renderer>()
            ->SetSharedMaterial("car");
        // The body stands on the car's origin and is 1.25 tall, so 2.1 puts the bubble's origin
        // 0.85 above the roof.
        car.customerAngryUI =
            Bubble(scene, go.transform(), {0.0f, 2.1f, 0.0f}).GetComponent<CustomerAngryUI>();
        return go;
    };
}

Velmora::Prefab TogoPackPrefab(int slots, float height) {
    return [slots, height](Velmora::Scene& scene) -> GameObject& {
        // Held to the end of the function, because the pack gets its slot holder last, once the
        // slots exist.
        auto wake = scene.DeferAwake();
        GameObject& go = scene.CreateObject("TogoPack");
        auto& pack = go.AddComponent<TogoPack>();
        pack.productType = ProductTypeEnum::CoffeeToGo;
        pack.height = height;
        // A near-square grid: columns are the square root rounded up, rows what is then needed to
        // fit all slots. 5 slots give 3 columns and 2 rows, so a carrier of 0.78 x 0.54. The
        // minimum of 1 avoids a division by zero and a vanishing box when slots is 0.
        const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(slots)))));
        const int rows = std::max(1, (slots + columns - 1) / columns);
        const glm::vec2 size{0.24f * static_cast<float>(columns) + 0.06f,
                             0.24f * static_cast<float>(rows) + 0.06f};
        Shape(go, PrimitiveType::Box, {size.x, 0.08f, size.y}, {0.78f, 0.62f, 0.42f, 1.0f},
              {0.0f, 0.04f, 0.0f});
        // The box is 0.08 tall and centred at 0.04, so the holder lies exactly on its top face.
        GameObject& holder = Child(scene, "Slots", &go.transform(), {0.0f, 0.08f, 0.0f});
        for (int i = 0; i < slots; ++i) {
            // With 5 slots, slot 4 is in column 1 and row 1: x = (1 - 1) * 0.24 = 0 and z = (1 -
            // 0.5) * 0.24 = 0.12. A last row that is not full starts at the same side as the
            // others instead of being centred.
            const float x = (static_cast<float>(i % columns) - (columns - 1) * 0.5f) * 0.24f;
            const float z = (static_cast<float>(i / columns) - (rows - 1) * 0.5f) * 0.24f;
            Child(scene, "Slot" + std::to_string(i), &holder.transform(), {x, 0.0f, z});
        }
        pack.productPositionsHolder = &holder.transform();
        return go;
    };
}
