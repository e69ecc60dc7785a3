/*
 * Reads the staff file into plain data, checks it, and builds from it the staff manager, the two
 * office zones and their upgrade panels. Each track starts as prices and values, is tested as an
 * Upgrade without a scene, and is later bound to its card and to the unlock spots found by their
 * saveable ids. The spots must therefore be in the scene before building starts. For the
 * autopilot, the same tracks and cards are read back to pick an affordable purchase, and the sum
 * of levels bought serves both the statistics and that choice.
 */
#include "game/scene/ShopStaff.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AI/AIMovement.h"
#include "framework/Animations/AnimationControllerCarrier.h"
#include "framework/Currency/MoneyFormat.h"
#include "framework/Saving/SaveableEntity.h"
#include "framework/Utilities/DataReader.h"
#include "game/camera/FollowCamera.h"
#include "game/products/ProductCollector.h"
#include "game/products/ProductPlacer.h"
#include "game/progression/EntityUnlocker.h"
#include "game/progression/OfficeHR.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/OfficeUpgrade.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/progression/StaffManager.h"
#include "game/progression/UpgradeCardUI.h"
#include "game/scene/ShopBuilder.h"
#include "game/scene/ShopData.h"
#include "game/scene/ShopLooks.h"
#include "game/staff/WorkerAI.h"
#include "game/stats/ShopStats.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

using Velmora::GameObject;
using Velmora::Transform;

namespace {

using ShopRanges::kWorld;
using Velmora::Utilities::DataNode;

// What a track's values may be. Counts are whole: a fraction would be rounded one way when bought and
// another when restored.
struct ValueRange {
    // For a whole track both bounds are cast to int before the check, so they should be whole
    // numbers too.
    float min, max;
    bool whole;
};

// Reads one track and checks each entry on its own; whether prices and values fit together is
// tested later by Check. The limits of 32 prices and 33 values leave room for a starting value
// that costs nothing.
ShopStaffData::Track ReadTrack(const DataNode& node, ValueRange range, const std::set<std::string>& spots) {
    ShopStaffData::Track t;
    const DataNode prices = node.Array("prices", 0, 32);
    for (std::size_t k = 0; k < prices.size(); ++k)
        t.prices.push_back(prices[k].AsInt(0, 2'000'000'000));
    const DataNode values = node.Array("values", 1, 33);
    for (std::size_t k = 0; k < values.size(); ++k)
        t.values.push_back(range.whole ? static_cast<float>(values[k].AsInt(static_cast<int>(range.min),
                                                                            static_cast<int>(range.max)))
                                       : values[k].AsFloat(range.min, range.max));
    // {"2": "unlock-table-3"}: the spot that must be paid before the purchase from that level.
    if (node.Has("requires")) {
        // Once "requires" is present, the list gets one entry per price, blank where a level has
        // no condition, so that its index is the level. With three prices and only "2" given, the
        // entries are blank, blank and the id. Without "requires" the list stays empty.
        const DataNode required = node.Object("requires");
        for (std::size_t k = 0; k < t.prices.size(); ++k) {
            const std::string level = std::to_string(k);
            const std::string id = required.Has(level) ? required.String(level) : std::string();
            // A misspelt id is refused while loading, since Bound would turn it into a null entry
            // without a word.
            if (!id.empty() && !spots.count(id))
                required.FailAt(level, "expected the id of an unlock spot of layout.json, got '" + id + "'");
            t.requiredSpots.push_back(id);
        }
    }
    return t;
}

ShopStaffData::Office ReadOffice(const DataNode& node) {
    // Filled by position, so the order must follow the members of Office: id, center, size.
    return {node.String("id"), node.Vec3("center", -kWorld, kWorld),
            node.Vec3("size", 0.0f, ShopRanges::kMaxFloor)};
}

// The card and the required unlocks stay empty, which lets the loader test a track before any
// scene exists. Bound fills in both.
Upgrade AsUpgrade(const ShopStaffData::Track& t) {
    return Upgrade{{}, t.prices, t.values, {}};
}

// Scene values must pass the game's own checks; a failure names the node of the office.
void Check(const DataNode& node, const std::optional<std::string>& problem) {
    // An empty optional means the tracks passed; otherwise its text becomes the end of the error
    // message.
    if (problem) node.Fail("expected tracks the game can use: " + *problem);
}

// Both anchors are the same point, so the size is exactly the given one, and the central pivot
// makes the position that of the box's centre. A title 40 high at -28 from the top edge thus
// covers 8 to 48 below it.
GameObject& UiBox(Velmora::Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                  glm::vec2 position, glm::vec2 size) {
    GameObject& go = scene.CreateObject(name, &parent);
    auto& rt = go.AddComponent<Velmora::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

Velmora::Text& Label(GameObject& go, const std::string& text, float size) {
    auto& t = go.AddComponent<Velmora::Text>();
    t.text = text;
    t.fontSize = size;
    // The text must not catch the pointer, or the "Buy" label would cover the button it lies on.
    t.raycastTarget = false;
    return t;
}

// One card: title, dots (one per price), price and a "Buy" button, laid out in a column.
UpgradeCardUI& Card(Velmora::Scene& scene, Transform& panel, const std::string& title, int index, int dots) {
    // Index 0, 1 and 2 put the centres at -230, 0 and 230. With cards 210 wide that leaves 20
    // between them, and the row of 670 fits the panel's 720.
    GameObject& go =
        UiBox(scene, title, panel, {0.5f, 0.5f}, {-230.0f + 230.0f * float(index), -10.0f}, {210.0f, 230.0f});
    auto& back = go.AddComponent<Velmora::Image>();
    back.color = {1.0f, 1.0f, 1.0f, 0.12f};
    back.sprite = "round";
    Label(UiBox(scene, "Title", go.transform(), {0.5f, 1.0f}, {0.0f, -28.0f}, {200.0f, 40.0f}), title, 26.0f);
    auto& card = go.AddComponent<UpgradeCardUI>();
    card.indicatorColor = {0.35f, 0.85f, 0.4f, 1.0f};
    const float step = 26.0f;
    for (int k = 0; k < dots; ++k) {
        // Centres the row of dots for any count: four dots lie at -39, -13, 13 and 39, a single
        // one at 0. A track without prices gets no dots.
        GameObject& dot = UiBox(scene, "Dot" + std::to_string(k), go.transform(), {0.5f, 0.5f},
                                {(float(k) - float(dots - 1) * 0.5f) * step, 20.0f}, {18.0f, 18.0f});
        auto& image = dot.AddComponent<Velmora::Image>();
        image.sprite = "round";
        image.color = {0.35f, 0.35f, 0.38f, 1.0f};
        card.dots.emplace_back(image);
    }
    card.priceText = &Label(
        UiBox(scene, "Price", go.transform(), {0.5f, 0.5f}, {16.0f, -22.0f}, {150.0f, 40.0f}), "", 30.0f);
    card.currencyIcon =
        &Velmora::Currency::AddCurrencyIcon(scene, go.transform(), {0.5f, 0.5f}, {-62.0f, -22.0f}, 22.0f)
             .gameObject();
    GameObject& buy = UiBox(scene, "Buy", go.transform(), {0.5f, 0.0f}, {0.0f, 36.0f}, {150.0f, 48.0f});
    auto& face = buy.AddComponent<Velmora::Image>();
    face.color = ShopLooks::kBillGreen;
    face.sprite = "round";
    card.purchaseButton = &buy.AddComponent<Velmora::Button>();
    Label(UiBox(scene, "Label", buy.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 48.0f}), "Buy", 28.0f);
    return card;
}

// Builds a hidden canvas with the panel's backdrop and returns the backdrop, not the canvas: cards
// are placed on the backdrop, while the caller goes to its parent to add the office's UI component
// beside the saveable id.
GameObject& Panel(Velmora::Scene& scene, const ShopStaffData::Office& office, const std::string& title) {
    GameObject& go = scene.CreateObject(title + "Panel", nullptr, /*active=*/false);
    auto& canvas = go.AddComponent<Velmora::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.scaleMode = Velmora::CanvasScaleMode::Expand;
    // Below the canvas of the store and the leaderboard, which uses 20, so those cover an open
    // office.
    canvas.sortOrder = 6;
    go.AddComponent<Velmora::RectTransform>();
    go.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = office.id;
    // Centred 190 above the bottom edge and 320 high, it reaches from 30 to 350 of the reference
    // height of 720.
    GameObject& back = UiBox(scene, "Back", go.transform(), {0.5f, 0.0f}, {0.0f, 190.0f}, {720.0f, 320.0f});
    auto& image = back.AddComponent<Velmora::Image>();
    image.color = {0.08f, 0.08f, 0.1f, 0.78f};
    image.sprite = "round";
    Label(UiBox(scene, "Title", back.transform(), {0.5f, 1.0f}, {0.0f, -24.0f}, {700.0f, 40.0f}), title,
          30.0f);
    // Open, it covers the lower view: the camera keeps the player above it.
    if (auto* camera = scene.FindObjectOfType<FollowCamera>())
        camera->panels.emplace_back(back.GetComponent<Velmora::RectTransform>());
    return back;
}

// Makes the office's zone as a trigger box with a thin coloured slab to show it. Only x and z of
// the office's size are used; the heights are fixed here.
GameObject& Floor(Velmora::Scene& scene, const ShopStaffData::Office& office, const std::string& name,
                  glm::vec4 color) {
    GameObject& go = ShopLooks::Child(scene, name, nullptr, office.center);
    go.layer = ShopLayers::kZones;
    auto& zone = go.AddComponent<Velmora::BoxCollider>();
    zone.SetSize({office.size.x, 2.0f, office.size.z});
    // Half the height of 2 upwards, so the box stands on the floor and reaches from 0 to 2 instead
    // of sinking half into it. The slab is raised by half its thickness for the same reason.
    zone.SetCenter({0.0f, 1.0f, 0.0f});
    zone.SetIsTrigger(true);
    ShopLooks::Shape(go, Velmora::PrimitiveType::Box, {office.size.x, 0.02f, office.size.z}, color,
                     {0.0f, 0.01f, 0.0f});
    return go;
}

// Returns a function that builds one worker each time it is called; nothing is created here.
Velmora::Prefab StaffTemplate(const ShopStaffData& data) {
    // The three numbers are copied into the lambda because it is kept by the manager and may run
    // long after the loaded data is gone.
    return [speed = data.staffSpeed, carry = data.carrySeconds,
            threshold = data.servingThreshold](Velmora::Scene& scene) -> GameObject& {
        // Held until the lambda returns, so it spans the wiring below, such as the holder, the
        // rates and the indicator.
        auto build = scene.DeferAwake();
        GameObject& go = scene.CreateObject("Staff");
        go.layer =
            ShopLayers::kPlayer; // zones see workers on it (not on the default layer), customers do not
        auto& agent = go.AddComponent<Velmora::NavMeshAgent>();
        agent.radius = 0.3f;
        agent.speed = speed;
        go.AddComponent<Velmora::Animator>().SetController(Velmora::AnimatorPresets::Character());
        go.AddComponent<Velmora::Animations::AnimationControllerCarrier>();
        go.AddComponent<Velmora::AI::AIMovement>();
        auto& body = go.AddComponent<Velmora::SphereCollider>();
        body.SetRadius(0.35f);
        body.SetCenter({0.0f, 0.6f, 0.0f});
        body.SetIsTrigger(true);
        auto& rigidbody = go.AddComponent<Velmora::Rigidbody>();
        // Kinematic and without gravity, so that physics neither pushes nor drops a worker that
        // the navigation agent moves.
        rigidbody.SetIsKinematic(true);
        rigidbody.useGravity = false;
        ShopLooks::Figure(scene, go.transform(), {}, {0.55f, 1.3f, 0.55f}, {0.95f, 0.6f, 0.2f, 1.0f});
        ShopLooks::Part(scene, go.transform(), "Head", Velmora::PrimitiveType::Sphere, {0.0f, 1.3f, 0.0f},
                        {0.4f, 0.4f, 0.4f}, ShopLooks::kSkin);
        auto& collector = go.AddComponent<ProductCollector>();
        collector.productHolder =
            &ShopLooks::Child(scene, "Holder", &go.transform(), {0.0f, 0.9f, 0.4f}).transform();
        // Turns seconds per item into a rate, so that delay divided by speed gives the carry time
        // again: a delay of 1 and 0.4 seconds give a speed of 2.5. The loader keeps the time at
        // 0.01 or more, so this never divides by zero. The placer gets the same pace.
        collector.speed = collector.delay / carry;
        auto& placer = go.AddComponent<ProductPlacer>();
        placer.speed = placer.delay / carry;
        auto& worker = go.AddComponent<WorkerAI>();
        worker.servingThreshold = threshold;
        GameObject& max = ShopLooks::Part(scene, go.transform(), "Max", Velmora::PrimitiveType::Sphere,
                                          {0.0f, 1.85f, 0.0f}, {0.2f, 0.2f, 0.2f}, ShopLooks::kAngry);
        max.SetActive(false);
        worker.maxIndicator = &max;
        return go;
    };
}

// Joins a track to its card and to the spots of the scene. An id that the map does not hold
// becomes a null entry rather than being dropped, which keeps each later entry at the index of its
// own level.
Upgrade Bound(const ShopStaffData::Track& t, UpgradeCardUI& card,
              const std::map<std::string, EntityUnlocker*>& spots) {
    Upgrade u = AsUpgrade(t);
    u.upgradeCardUI = &card;
    for (const std::string& id : t.requiredSpots) {
        auto it = spots.find(id);
        u.requiredUnlocks.emplace_back(it == spots.end() ? nullptr : it->second);
    }
    return u;
}

} // namespace

ShopStaffData LoadShopStaffData(const std::filesystem::path& directory, const ShopLayout& layout,
                                const Velmora::Utilities::DataOverrides& overrides) {
    ShopStaffData data;
    const std::filesystem::path path = directory / "staff.json";
    std::error_code ec;
    // Without a file the result keeps its defaults and `present` stays false, which makes
    // BuildShopStaff do nothing. If the lookup itself fails, `ec` is set and control goes on to
    // the read below.
    if (!std::filesystem::exists(path, ec) && !ec) return data; // a folder we cannot look into is reported
    const std::string file = path.string();
    const nlohmann::json json = Velmora::Utilities::ReadDataFile(path, overrides);
    const DataNode root(json, file);
    if (!json.is_object()) root.Expected("an object");
    std::set<std::string> spots;
    // Collected before any track is read, as ReadTrack checks the required ids against this set.
    for (const auto& s : layout.unlockSpots)
        spots.insert(s.id);

    data.present = true;
    data.hr = ReadOffice(root.Object("hrOffice"));
    data.upgrades = ReadOffice(root.Object("upgradeOffice"));
    // Each id becomes the saveable identifier of one panel, so two equal ones could not be told
    // apart.
    if (data.hr.id == data.upgrades.id)
        root.Object("upgradeOffice").FailAt("id", "expected an id other than the HR office's");

    const DataNode staff = root.Object("staff");
    const DataNode points = staff.Array("spawnPoints", 0, 64);
    if (auto problem = StaffManager::CheckSpawnPoints(points.size())) points.Fail("expected " + *problem);
    for (std::size_t k = 0; k < points.size(); ++k)
        data.spawnPoints.push_back(points[k].AsVec3(-kWorld, kWorld));
    // The defaults of ShopStaffData are passed in as fallbacks: a key that is left out keeps the
    // value the struct already has.
    data.staffSpeed = staff.FloatOr("speed", data.staffSpeed, 0.1f, 50.0f);
    data.carrySeconds = staff.FloatOr("carrySeconds", data.carrySeconds, 0.01f, 60.0f);
    data.servingThreshold = staff.FloatOr("servingThreshold", data.servingThreshold, 0.1f, 1000.0f);

    const DataNode hr = root.Object("hr");
    // Speeds may be fractions. Capacity and head count are whole, and the count may start at 0 but
    // not go beyond what StaffManager allows.
    data.staffSpeedTrack = ReadTrack(hr.Object("speed"), {0.1f, 50.0f, false}, spots);
    data.staffCapacityTrack = ReadTrack(hr.Object("capacity"), {1.0f, 100.0f, true}, spots);
    data.staffCountTrack = ReadTrack(hr.Object("count"), {0.0f, float(StaffManager::kMaxStaff), true}, spots);
    // Each track has passed on its own by now; this tests the three together, by the rules of the
    // panel that will use them.
    Check(hr, OfficeHRUI::CheckTracks(AsUpgrade(data.staffSpeedTrack), AsUpgrade(data.staffCapacityTrack),
                                      AsUpgrade(data.staffCountTrack)));
    const DataNode upgrades = root.Object("upgrades");
    data.playerSpeedTrack = ReadTrack(upgrades.Object("speed"), {0.5f, 50.0f, false}, spots);
    data.playerCapacityTrack = ReadTrack(upgrades.Object("capacity"), {1.0f, 100.0f, true}, spots);
    data.priceTrack = ReadTrack(upgrades.Object("price"), {1.0f, 1'000'000.0f, true}, spots);
    Check(upgrades,
          OfficeUpgradeUI::CheckTracks(AsUpgrade(data.playerSpeedTrack), AsUpgrade(data.playerCapacityTrack),
                                       AsUpgrade(data.priceTrack)));
    return data;
}

void BuildShopStaff(Velmora::Scene& scene, const ShopStaffData& data) {
    // A shop without a staff file gets no manager, offices or panels, and its statistics callbacks
    // are left as they were.
    if (!data.present) return;
    // Maps saveable ids to unlock spots, inactive ones included. A spot without a saveable id
    // cannot be required by a track, so it is skipped.
    std::map<std::string, EntityUnlocker*> spots;
    for (EntityUnlocker* spot : scene.FindObjectsOfType<EntityUnlocker>(true))
        if (auto* id = spot->GetComponent<Velmora::Saving::SaveableEntity>())
            spots[id->uniqueIdentifier] = spot;

    GameObject& manager = scene.CreateObject("StaffManager");
    auto& staff = manager.AddComponent<StaffManager>();
    staff.staffWorkerPrefab = StaffTemplate(data);
    for (std::size_t k = 0; k < data.spawnPoints.size(); ++k)
        staff.workerSpawnPoints.emplace_back(ShopLooks::Child(scene, "SpawnPoint" + std::to_string(k),
                                                              &manager.transform(), data.spawnPoints[k])
                                                 .transform());

    Transform& hrBack = Panel(scene, data.hr, "Staff").transform();
    // The UI goes on the canvas object, the backdrop's parent, where Panel has put the saveable
    // id.
    auto& hr = hrBack.parent()->gameObject().AddComponent<OfficeHRUI>();
    hr.speedUpgrade = Bound(data.staffSpeedTrack,
                            Card(scene, hrBack, "Speed", 0, int(data.staffSpeedTrack.prices.size())), spots);
    hr.capacityUpgrade =
        Bound(data.staffCapacityTrack,
              Card(scene, hrBack, "Capacity", 1, int(data.staffCapacityTrack.prices.size())), spots);
    // The track for the number of staff is shown under the title "Hire", in the third column.
    hr.countUpgrade = Bound(data.staffCountTrack,
                            Card(scene, hrBack, "Hire", 2, int(data.staffCountTrack.prices.size())), spots);
    Floor(scene, data.hr, "HrOffice", {0.95f, 0.6f, 0.2f, 0.9f}).AddComponent<OfficeHR>();

    Transform& upBack = Panel(scene, data.upgrades, "Upgrades").transform();
    auto& up = upBack.parent()->gameObject().AddComponent<OfficeUpgradeUI>();
    up.speedUpgrade = Bound(data.playerSpeedTrack,
                            Card(scene, upBack, "Speed", 0, int(data.playerSpeedTrack.prices.size())), spots);
    up.capacityUpgrade =
        Bound(data.playerCapacityTrack,
              Card(scene, upBack, "Capacity", 1, int(data.playerCapacityTrack.prices.size())), spots);
    up.priceUpgrade =
        Bound(data.priceTrack, Card(scene, upBack, "Price", 2, int(data.priceTrack.prices.size())), spots);
    Floor(scene, data.upgrades, "UpgradeOffice", {0.3f, 0.6f, 0.95f, 0.9f}).AddComponent<OfficeUpgrade>();

    ShopStats& stats = scene.System<ShopStats>();
    // Holds a Ref instead of the local reference, so the count falls back to 0 once the manager is
    // gone.
    stats.staffCount = [ref = Velmora::Ref<StaffManager>(staff)] { return ref ? int(ref->staffCount) : 0; };
    // Captures the scene by reference, so it may be called only while the scene lives. The levels
    // are summed afresh at each call.
    stats.upgradesBought = [&scene] { return OfficeLevels(scene); };
}

// Hidden panels must be counted too, since an office panel is inactive while nobody stands in the
// office; hence the `true`.
int OfficeLevels(Velmora::Scene& scene) {
    int levels = 0;
    for (UpgradePanel* panel : scene.FindObjectsOfType<UpgradePanel>(true))
        levels += panel->LevelsBought();
    return levels;
}

// Walks the tracks in a fixed order of preference and takes the first that can be bought now,
// without saving up for an earlier one. With a balance of 100, a hire at 150 and a price level at
// 80, it picks the price level. Returns nothing when no track qualifies.
std::optional<OfficeErrand> ChooseOfficeErrand(Velmora::Scene& scene, std::int32_t balance) {
    // The panels are searched with inactive objects included because they are hidden until needed;
    // the zones are searched without.
    OfficeHRUI* hr = scene.FindObjectOfType<OfficeHRUI>(true);
    OfficeUpgradeUI* up = scene.FindObjectOfType<OfficeUpgradeUI>(true);
    const OfficeHR* hrZone = scene.FindObjectOfType<OfficeHR>();
    const OfficeUpgrade* upZone = scene.FindObjectOfType<OfficeUpgrade>();
    struct Option {
        const Upgrade* track;
        std::int32_t level;
        const Velmora::Component* office;
    };
    std::vector<Option> options;
    // The order of these pushes is the priority. An office lacking its panel or its zone adds no
    // options, and the other one still counts.
    if (hr && hrZone) options.push_back({&hr->countUpgrade, hr->currentCountUpgradeIndex(), hrZone});
    if (up && upZone) options.push_back({&up->priceUpgrade, up->currentPriceUpgradeIndex(), upZone});
    if (hr && hrZone) {
        options.push_back({&hr->capacityUpgrade, hr->currentCapacityUpgradeIndex(), hrZone});
        options.push_back({&hr->speedUpgrade, hr->currentSpeedUpgradeIndex(), hrZone});
    }
    if (up && upZone) {
        options.push_back({&up->capacityUpgrade, up->currentCapacityUpgradeIndex(), upZone});
        options.push_back({&up->speedUpgrade, up->currentSpeedUpgradeIndex(), upZone});
    }
    for (const Option& o : options) {
        const Upgrade& t = *o.track;
        // Only what the office itself would offer: the HR office keeps locked levels out.
        const bool locked = o.office == hrZone && !t.IsAvailable(o.level);
        // IsMaxed comes first so that no price is asked for a level beyond the last. A price equal
        // to the balance is still affordable.
        if (t.IsMaxed(o.level) || locked || t.PriceAt(o.level) > balance) continue;
        UpgradeCardUI* card = t.upgradeCardUI.Get();
        Velmora::Button* button = card ? card->purchaseButton.Get() : nullptr;
        // Without a button there is nothing to press, so the search goes on with the next track.
        if (!button) continue;
        OfficeErrand errand;
        errand.goal = o.office->transform().position();
        errand.office = const_cast<Velmora::Component*>(o.office);
        errand.button = button;
        // Taken before the purchase, so that a later call of OfficeLevels can show whether a level
        // was really bought.
        errand.levelsBefore = OfficeLevels(scene);
        return errand;
    }
    return std::nullopt;
}
