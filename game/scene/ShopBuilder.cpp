/*
 * Turns the checked shop data into a scene: Build sets the collision and navigation rules, then
 * runs the Add steps in a fixed order. Later steps read what earlier ones left behind, either in
 * members such as currency_, player_ and startScreen_ or by searching the scene for a component
 * type. The builder itself is a temporary that ends with BuildCoffeeShop, so what must live on
 * belongs to scene objects, and callbacks handed to them must not capture the builder.
 */
#include "game/scene/ShopBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyboardJoystick.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SeeThrough.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Animations/AnimationControllerCarrier.h"
#include "framework/Currency/CurrencyDisplay.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Currency/MoneyFormat.h"
#include "framework/Gameplay/ActionToStart.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/LevelManager.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Managers/UIManager.h"
#include "framework/Managers/VersionManager.h"
#include "framework/Managers/VibrationsManager.h"
#include "framework/Saving/SaveableEntity.h"
#include "framework/Saving/SavingSystem.h"
#include "framework/Saving/SavingWrapper.h"
#include "framework/UI/UiBuild.h"
#include "game/camera/FollowCamera.h"
#include "game/money/EarningsRecord.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductCollector.h"
#include "game/products/ProductPlacer.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/scene/ShopLooks.h"
#include "game/scene/ShopStaff.h"
#include "game/scene/ShopTimeAway.h"
#include "game/scene/YieldToPanels.h"
#include "game/sound/ShopSounds.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/stations/GarbageBin.h"
#include "game/stations/ProductDropArea.h"
#include "game/stats/ShopStats.h"
#include "game/workers/WorkerPlayer.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

using Velmora::GameObject;
using Velmora::PrimitiveType;
using Velmora::Transform;
using namespace ShopLooks;

namespace {

// Gives the object the same box twice, once for physics and once as a navigation obstacle. Keep
// the two equal: a collider without the obstacle would let paths lead straight into it, and an
// obstacle without the collider would send agents around something the player walks through.
void Solid(GameObject& go, glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
    auto& box = go.AddComponent<Velmora::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    auto& nav = go.AddComponent<Velmora::NavMeshSource>();
    nav.kind = Velmora::NavMeshSourceKind::Obstacle;
    nav.size = size;
    nav.center = center;
}

// A screen-space UI element anchored at one point of its parent.
GameObject& UiBox(Velmora::Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                  glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject& go = scene.CreateObject(name, &parent);
    auto& rt = go.AddComponent<Velmora::RectTransform>();
    // With both anchors on one point the parent's size does not stretch the element, so sizeDelta
    // alone sets its width and height.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

Velmora::Text& Label(GameObject& go, const std::string& text, float size, glm::vec4 color) {
    auto& t = go.AddComponent<Velmora::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    // Text takes no pointer hits, so a touch that lands on a label is not caught by it.
    t.raycastTarget = false;
    return t;
}

} // namespace

Velmora::BoxCollider& AddZone(GameObject& go, const ShopLayout::Zone& zone, int layer) {
    go.layer = layer;
    auto& box = go.AddComponent<Velmora::BoxCollider>();
    box.SetSize(zone.size);
    // The zone's offset names the middle of its bottom face, not of the box. Raising by half the
    // height makes a zone 2 high with no offset span 0 to 2 above the object's origin.
    box.SetCenter(zone.offset + glm::vec3(0.0f, zone.size.y * 0.5f, 0.0f));
    // As a trigger the box reports who is inside without blocking the way.
    box.SetIsTrigger(true);
    return box;
}

// Only references are kept, and layout_ and tuning_ point into data, so both arguments must
// outlive the builder.
ShopBuilder::ShopBuilder(Velmora::Scene& scene, const ShopData& data)
    : scene_(scene)
    , data_(data)
    , layout_(data.layout)
    , tuning_(data.tuning)
    , stats_(scene.System<ShopStats>()) {}

void BuildCoffeeShop(Velmora::Scene& scene, const ShopData& data) {
    // The result is not used; the system is asked for so that the scene has it before the shop is
    // built.
    scene.System<ShopSounds>();
    ShopBuilder(scene, data).Build();
}

void ShopBuilder::Build() {
    auto& physics = scene_.System<Velmora::PhysicsWorld>();
    using namespace ShopLayers;
    // The list includes kCustomers, so customers do not collide with one another either. kExit is
    // absent from it: among the shop's layers that is the one customers still meet, and adding it
    // here would stop the exit from noticing them.
    for (int other : {kDefault, kCustomers, kZones, kPlayer})
        physics.IgnoreLayerCollision(kCustomers, other);
    // Together with the loop above and the exit lines below, this leaves the player as the one
    // shop layer that zones react to. Floor and walls on the default layer would otherwise overlap
    // zones all the time.
    physics.IgnoreLayerCollision(kZones, kZones);
    physics.IgnoreLayerCollision(kZones, kDefault);
    physics.IgnoreLayerCollision(kExit, kDefault);
    physics.IgnoreLayerCollision(kExit, kZones);
    physics.IgnoreLayerCollision(kExit, kPlayer);
    auto& nav = scene_.System<Velmora::NavMesh>().settings;
    // Agents are planned slimmer than the player, whose capsule radius is 0.4. A gap of 0.75 is
    // wide enough for an agent (0.7 across) but not for the player (0.8 across), so leave room for
    // the wider one when placing furniture.
    nav.agentRadius = 0.35f;
    nav.agentHeight = 1.8f;

    // The order carries dependencies. AddPlayer and AddMachines look up the camera made by
    // AddCamera, AddHud needs currency_ from AddPlayer, and AddTutorial reads player_, tables_ and
    // spots_, so it must follow the steps that fill them. AddStartScreen collects the office
    // panels that exist by then.
    AddManagers();
    AddFloor();
    AddReserved();
    AddCamera();
    AddPlayer();
    AddMachines();
    AddTables();
    AddCustomers();
    AddDriveThru();
    AddUnlockSpots();
    BindEvents();
    AddTutorial();
    BuildShopStaff(scene_, data_.staff);
    AddHud();
    AddStartScreen();
    // One message at a time: the banner, and the panel of an office the player starts in, wait until the
    // welcome is collected.
    GameObject& welcome = BuildTimeAway(scene_, tuning_.offline, tuning_.billsPerProduct);
    // AddStartScreen must have run by now: it sets startScreen_ and adds the YieldToPanels used
    // here. The welcome joins the office panels already in that list.
    startScreen_->GetComponent<YieldToPanels>()->panels.emplace_back(&welcome);
    // Both office kinds go into one list through their common base, so the loop below treats them
    // alike.
    std::vector<Velmora::Component*> offices;
    for (auto* office : scene_.FindObjectsOfType<OfficeHRUI>(true))
        offices.push_back(office);
    for (auto* office : scene_.FindObjectsOfType<OfficeUpgradeUI>(true))
        offices.push_back(office);
    for (Velmora::Component* office : offices) {
        // Each office watches just the welcome, while the start screen watches the welcome and the
        // offices. That gives the sequence welcome, then office panel, then banner, with no two
        // waiting for each other.
        auto& yield = office->gameObject().AddComponent<YieldToPanels>();
        yield.canvas = office->GetComponent<Velmora::Canvas>();
        yield.panels.emplace_back(&welcome);
    }
    AddSaving(); // last: its load runs when it wakes, and every saveable entity exists by then
}

void ShopBuilder::AddManagers() {
    GameObject& go = scene_.CreateObject("Managers");
    gameplay_ = &go.AddComponent<Velmora::Managers::GameplayManager>();
    auto& ui = go.AddComponent<Velmora::Managers::UIManager>();
    auto& level = go.AddComponent<Velmora::Managers::LevelManager>();
    go.AddComponent<Velmora::Managers::VibrationsManager>().delay = tuning_.vibrationDelay;
    auto& records = go.AddComponent<Velmora::Managers::PlayerRecordsManager>();
    go.AddComponent<Velmora::Managers::VersionManager>().playerRecordsManager = &records;
    gameplay_->uiManager = &ui;
    gameplay_->levelManager = &level;
    // Nothing in the shop ends the game; the end panels exist so the managers hold what they expect.
    Velmora::Canvas& complete = Velmora::UI::OverlayCanvas(scene_, "CompletePanel", 20);
    Velmora::Canvas& fail = Velmora::UI::OverlayCanvas(scene_, "FailPanel", 20);
    // Both panels are switched off before the UI manager gets them, so neither covers the shop at
    // the start.
    complete.gameObject().SetActive(false);
    fail.gameObject().SetActive(false);
    ui.completeUI = &complete.gameObject();
    ui.failUI = &fail.gameObject();
    stats_.Watch(*gameplay_);
}

void ShopBuilder::AddFloor() {
    GameObject& floor = scene_.CreateObject("Floor");
    // The slab is 0.2 thick and centred at -0.1, which puts its top at exactly y = 0, the height
    // the rest of the shop stands on.
    const glm::vec3 size(layout_.floorSize.x, 0.2f, layout_.floorSize.y);
    Shape(floor, PrimitiveType::Box, size, layout_.floorColor, {0.0f, -0.1f, 0.0f});
    // The walkable box repeats the drawn one. If the floor's size or centre changes, both must
    // change, or agents would walk beside the visible floor.
    auto& walk = floor.AddComponent<Velmora::NavMeshSource>();
    walk.kind = Velmora::NavMeshSourceKind::Walkable;
    walk.size = size;
    walk.center = {0.0f, -0.1f, 0.0f};
    // A checker of lighter tiles so movement reads on screen.
    const glm::vec4 tile = glm::mix(layout_.floorColor, glm::vec4(1.0f), 0.25f);
    // Tiles are 2 wide and start every 4, so 2 of bare floor shows between them. On a floor 20
    // wide the centres are -9, -5, -1, 3 and 7: the first tile is flush with the edge at -10 and
    // the last ends at 8.
    for (float x = -layout_.floorSize.x * 0.5f + 1.0f; x < layout_.floorSize.x * 0.5f; x += 4.0f)
        for (float z = -layout_.floorSize.y * 0.5f + 1.0f; z < layout_.floorSize.y * 0.5f; z += 4.0f)
            Part(scene_, floor.transform(), "Tile", PrimitiveType::Box, {x, 0.0f, z}, {2.0f, 0.01f, 2.0f},
                 tile);

    // Ground around the shop, below the floor's top, so no view ends in sky.
    GameObject& outside = scene_.CreateObject("Outside");
    // Centred at -0.15 and 0.2 thick, the ground ends at -0.05. The small step below the floor
    // keeps the two surfaces from sharing a height and flickering. Unlike the floor it gets no
    // walkable source.
    Shape(outside, PrimitiveType::Box, {160.0f, 0.2f, 160.0f}, {0.56f, 0.66f, 0.42f, 1.0f},
          {0.0f, -0.15f, 0.0f});

    GameObject& walls = scene_.CreateObject("Walls");
    for (const auto& w : layout_.walls) {
        const glm::vec2 d = w.to - w.from;
        const float length = glm::length(d);
        // A wall whose ends coincide has no direction to turn to and is skipped.
        if (length <= 0.0f) continue;
        const glm::vec2 mid = (w.from + w.to) * 0.5f;
        GameObject& wall = Child(scene_, "Wall", &walls.transform(), {mid.x, 0.0f, mid.y});
        // Turns the wall's local z axis along its run; the layout's second coordinate is world z.
        // From (0, 0) to (4, 0), atan2(4, 0) gives 90 degrees, so the box's long side lies along
        // x.
        wall.transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(d.x, d.y)), 0.0f});
        // The extra thickness lets the box reach half a thickness past each end, which closes the
        // notch where two walls meet in a corner. A run of 6 with walls 0.3 thick becomes 6.3
        // long.
        const glm::vec3 wsize(layout_.wallThickness, w.height, length + layout_.wallThickness);
        Shape(wall, PrimitiveType::Box, wsize, layout_.wallColor, {0.0f, wsize.y * 0.5f, 0.0f});
        Solid(wall, wsize, {0.0f, wsize.y * 0.5f, 0.0f});
    }
    // The entrance: a doormat and two posts.
    GameObject& entrance = Child(scene_, "Entrance", nullptr, layout_.entrance);
    Part(scene_, entrance.transform(), "Mat", PrimitiveType::Box, {}, {2.4f, 0.02f, 1.2f},
         {0.55f, 0.2f, 0.2f, 1});
    // The post centres are 3.2 apart and each post is 0.3 wide, which leaves 2.9 to walk through.
    // They get no Solid call, so they are there for looks and do not narrow the path.
    for (float side : {-1.6f, 1.6f})
        Part(scene_, entrance.transform(), "Post", PrimitiveType::Box, {side, 0.0f, 0.0f},
             {0.3f, layout_.wallHeight + 0.3f, 0.5f}, kDarkWood);
    Child(scene_, "SpawnPoint", nullptr, layout_.spawnPoint);

    GameObject& props = scene_.CreateObject("Props");
    for (const auto& p : layout_.props) {
        // A shape word that matches none of these becomes a box without any error, so "box" needs
        // no case of its own.
        const PrimitiveType shape = p.shape == "sphere"     ? PrimitiveType::Sphere
                                    : p.shape == "cylinder" ? PrimitiveType::Cylinder
                                    : p.shape == "capsule"  ? PrimitiveType::Capsule
                                    : p.shape == "cone"     ? PrimitiveType::Cone
                                                            : PrimitiveType::Box;
        // Props are drawn without a Solid call. One that should stop the player or turn paths
        // aside needs it added.
        Part(scene_, props.transform(), "Prop", shape, p.position, p.size, p.color);
    }
    if (layout_.hasBin) {
        GameObject& bin = Child(scene_, "GarbageBin", nullptr, layout_.binPosition);
        AddZone(bin, layout_.zones.bin, ShopLayers::kZones);
        Part(scene_, bin.transform(), "Can", PrimitiveType::Cylinder, {}, {0.7f, 0.9f, 0.7f},
             {0.3f, 0.35f, 0.3f, 1});
        // The holder is a child of the bin, 0.6 up and so below the can's rim at 0.9.
        bin.AddComponent<GarbageBin>().productHolder =
            &Child(scene_, "Inside", &bin.transform(), {0, 0.6f, 0}).transform();
    }
}

void ShopBuilder::AddReserved() {
    // Room kept for what comes next; marked faintly on the floor so nobody builds over it.
    GameObject& root = scene_.CreateObject("Reserved");
    for (const auto& area : layout_.reserved) {
        GameObject& go = Child(scene_, area.name, &root.transform(), area.center);
        // Centred at 0.005 and 0.01 thick, the mark rests on the floor. The area's height is
        // ignored, and without a Solid call people can still walk across it.
        Shape(go, PrimitiveType::Box, {area.size.x, 0.01f, area.size.z},
              glm::mix(layout_.floorColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), 0.15f), {0.0f, 0.005f, 0.0f});
    }
}

void ShopBuilder::AddCamera() {
    GameObject& go = scene_.CreateObject("MainCamera");
    auto& camera = go.AddComponent<Velmora::Camera>();
    camera.fieldOfView = layout_.cameraFieldOfView;
    camera.farClipPlane = 200.0f;
    auto& follow = go.AddComponent<FollowCamera>();
    follow.yaw = layout_.cameraYaw;
    follow.pitch = layout_.cameraPitch;
    follow.distance = layout_.cameraDistance;
    // The view's centre keeps inside the walls: the corners show floor and walls, not the sky.
    follow.focusMin = -layout_.floorSize * 0.5f + layout_.cameraInset;
    // The two limits mirror each other around the origin. A floor of 20 by 16 with an inset of 3
    // on both axes keeps the focus within -7 to 7 and -5 to 5. An inset larger than half a side
    // would put the minimum above the maximum.
    follow.focusMax = layout_.floorSize * 0.5f - layout_.cameraInset;
    // Sets the same angles FollowCamera was given, so the view already faces the right way before
    // that component first runs.
    go.transform().SetEulerAngles({follow.pitch, follow.yaw, 0.0f});
}

void ShopBuilder::AddPlayer() {
    GameObject& joystick = scene_.CreateObject("Joystick");
    auto& stick = joystick.AddComponent<FreeJoystick>();
    stick.handleRange = 80.0f;
    stick.centerAnchor = {0.5f, 0.25f};
    joystick.AddComponent<Velmora::KeyboardJoystick>();

    GameObject& go = Child(scene_, "Player", nullptr, layout_.playerPosition);
    go.layer = ShopLayers::kPlayer;
    auto& cc = go.AddComponent<Velmora::CharacterController>();
    cc.radius = 0.4f;
    cc.height = 1.8f;
    // Half of the 1.8 height below a centre of 0.92 leaves the capsule's foot 0.02 above the
    // object's origin, so a player placed at floor level does not start out touching the floor. A
    // change of height needs a new centre.
    cc.SetCenter({0.0f, 0.92f, 0.0f});
    go.AddComponent<Velmora::Animator>().SetController(Velmora::AnimatorPresets::Character());
    go.AddComponent<Velmora::Animations::AnimationControllerCarrier>();
    auto& collector = go.AddComponent<ProductCollector>();
    collector.capacity = tuning_.playerCapacity;
    collector.delay = tuning_.pickupDelay;
    collector.speed = tuning_.pickupSpeed;
    // The holder is a child of the player, half a unit in front, so what it carries moves and
    // turns with the player.
    collector.productHolder = &Child(scene_, "Holder", &go.transform(), {0.0f, 0.95f, 0.5f}).transform();
    collector.effect = &Burst(scene_, go.transform(), "PickupEffect", {0.0f, 1.2f, 0.5f},
                              {1.0f, 0.95f, 0.6f, 1.0f}, 8, 1.5f, 0.1f);
    auto& placer = go.AddComponent<ProductPlacer>();
    placer.delay = tuning_.dropDelay;
    placer.speed = tuning_.dropSpeed;
    auto& movement = go.AddComponent<PlayerMovement>();
    movement.movementSpeed = tuning_.playerSpeed;
    go.AddComponent<PlayerController>();
    // Kept for later steps: the maximum indicator is attached through it below, and TutorialCheck
    // reaches the player's collector through it.
    player_ = &go.AddComponent<WorkerPlayer>();
    currency_ = &go.AddComponent<Velmora::Currency::CurrencyManager>();
    currency_->initialCurrency = tuning_.initialCurrency;
    // The record reads the same CurrencyManager that the HUD shows, so there is one balance in the
    // shop and it lives on the player.
    go.AddComponent<EarningsRecord>().currencyManager = currency_;
    // Saved state is matched by this identifier. Changing it in the layout would leave the
    // player's state in earlier saves without an owner.
    go.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = layout_.playerId;
    stats_.Watch(*currency_);

    // The barista: apron-blue body, head, a little cap; shown faintly when a machine stands in front.
    go.AddComponent<Velmora::SeeThrough>();
    Figure(scene_, go.transform(), {}, {0.7f, 1.4f, 0.6f}, kApron);
    Part(scene_, go.transform(), "Head", PrimitiveType::Sphere, {0.0f, 1.35f, 0.0f}, {0.5f, 0.5f, 0.5f},
         kSkin);
    Part(scene_, go.transform(), "Cap", PrimitiveType::Cylinder, {0.0f, 1.7f, 0.0f}, {0.45f, 0.12f, 0.45f},
         kCupWhite);
    Part(scene_, go.transform(), "Nose", PrimitiveType::Sphere, {0.0f, 1.5f, 0.25f}, {0.1f, 0.1f, 0.1f},
         kSkin);
    // A dark band and cap brim, shown by the store when the apron's colour would blend into the floor.
    GameObject& trim = Child(scene_, "ApronTrim", &go.transform());
    Part(scene_, trim.transform(), "Band", PrimitiveType::Cylinder, {0.0f, 0.78f, 0.0f},
         {0.78f, 0.08f, 0.68f}, kDarkWood);
    Part(scene_, trim.transform(), "Brim", PrimitiveType::Cylinder, {0.0f, 1.64f, 0.0f}, {0.5f, 0.04f, 0.5f},
         kDarkWood);
    trim.SetActive(false);

    GameObject& max = Child(scene_, "MaxIndicator", &go.transform(), {0.0f, 2.4f, 0.0f});
    auto& canvas = max.AddComponent<Velmora::Canvas>();
    canvas.renderMode = Velmora::CanvasRenderMode::WorldSpace;
    // A world-space canvas would take one UI unit as one world unit. At a scale of 0.01 the 200 by
    // 60 text box measures 2 by 0.6 above the player's head.
    max.transform().SetLocalScale(glm::vec3(0.01f));
    max.AddComponent<Velmora::RectTransform>();
    Label(UiBox(scene_, "Text", max.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 60.0f}),
          "MAX", 48.0f, {1.0f, 0.35f, 0.2f, 1.0f});
    player_->maxIndicator = &max;
    max.SetActive(false);

    GameObject& dust = Child(scene_, "MovementDust", &go.transform(), {0.0f, 0.05f, -0.3f});
    auto& ps = dust.AddComponent<Velmora::ParticleSystem>();
    ps.emissionRate = 12.0f;
    ps.startLifetime = 0.5f;
    ps.startSpeed = 0.6f;
    ps.startSize = 0.12f;
    ps.startColor = {0.75f, 0.7f, 0.62f, 0.8f};
    movement.movementEffect = &ps;
    // Starts inactive, so no dust rises while the player has not moved yet; PlayerMovement holds
    // the effect through movementEffect.
    dust.SetActive(false);

    // In Build's order the camera already exists. Without one the shop is still built, and nothing
    // follows the player.
    if (auto* camera = scene_.FindObjectOfType<FollowCamera>()) camera->SetTarget(&go.transform());
}

void ShopBuilder::AddMachines() {
    const float cup = tuning_.cupHeight;
    // The cup prefab is stored in the machines and runs long after this builder is gone. It
    // therefore takes the cup height by value and a pointer to the stats, which the scene owns;
    // capturing this would leave it dangling.
    ShopStats* stats = &stats_;
    Velmora::Prefab cupPrefab = [cup, stats](Velmora::Scene& scene) -> GameObject& {
        auto wake = scene.DeferAwake(); // every field is set before anything wakes
        GameObject& go = scene.CreateObject("Cup");
        auto& product = go.AddComponent<BaseProduct>();
        product.height = cup;
        product.productType = ProductTypeEnum::CoffeeCup;
        // A take-away cup: white body, card sleeve, a lid with its sip hole.
        Shape(go, PrimitiveType::Cylinder, {0.2f, cup * 0.88f, 0.2f}, kCupWhite, {0.0f, cup * 0.44f, 0.0f});
        // Each piece is placed by its middle. In parts of the cup's height the body spans 0 to
        // 0.88, the sleeve 0.30 to 0.60 and the lid 0.88 to 0.98, so the lid sits right on the
        // body. The sleeve is slightly wider than the body, or it would be hidden inside.
        Shape(go, PrimitiveType::Cylinder, {0.21f, cup * 0.3f, 0.21f}, kCoffee, {0.0f, cup * 0.45f, 0.0f});
        Shape(go, PrimitiveType::Cylinder, {0.23f, cup * 0.1f, 0.23f}, kLid, {0.0f, cup * 0.93f, 0.0f});
        Shape(go, PrimitiveType::Cylinder, {0.05f, 0.01f, 0.05f}, kCoffee, {0.05f, cup * 0.98f, 0.0f});
        // Counts at creation, one per call, whether or not the cup is ever served.
        stats->CountCupMade();
        return go;
    };
    for (const auto& m : layout_.machines) {
        GameObject& go = Child(scene_, m.name, nullptr, m.position);
        // The zone, body, tray and slots all hang below this object, so one turn moves the whole
        // machine and the offsets below can be written as if it faced +z.
        go.transform().SetEulerAngles({0.0f, m.yaw, 0.0f});
        AddZone(go, layout_.zones.machine, ShopLayers::kZones);
        auto& machine = go.AddComponent<CoffeeDispenserMachine>();
        machine.productPrefab = cupPrefab;
        machine.productionRate = tuning_.machineRate;
        machine.maxLayers = tuning_.machineLayers;

        GameObject& body = Child(scene_, "Body", &go.transform(), {0.0f, 0.0f, -0.3f});
        // Only the body blocks. Set back by 0.3 and 0.9 deep, it ends at local z = 0.15, exactly
        // where the tray (centred at 0.55, 0.8 deep) begins. Its box matches the drawn one on the
        // next line.
        Solid(body, {1.6f, 1.9f, 0.9f}, {0.0f, 0.95f, 0.0f});
        Shape(body, PrimitiveType::Box, {1.6f, 1.9f, 0.9f}, kMachineRed, {0.0f, 0.95f, 0.0f});
        Part(scene_, body.transform(), "Top", PrimitiveType::Box, {0.0f, 1.9f, 0.0f}, {1.7f, 0.12f, 1.0f},
             kSteel);
        // The brew head reaches out over the cups; its spout points down at them.
        Part(scene_, body.transform(), "BrewHead", PrimitiveType::Box, {0.0f, 1.3f, 0.7f},
             {0.45f, 0.2f, 0.6f}, kSteel);
        Part(scene_, body.transform(), "Spout", PrimitiveType::Cylinder, {0.0f, 1.02f, 0.85f},
             {0.12f, 0.3f, 0.12f}, {0.25f, 0.25f, 0.28f, 1.0f});
        Part(scene_, body.transform(), "Screen", PrimitiveType::Box, {0.0f, 1.5f, 0.46f},
             {0.7f, 0.28f, 0.03f}, {0.15f, 0.2f, 0.25f, 1.0f});
        for (float x : {-0.5f, 0.5f})
            Part(scene_, body.transform(), "Button", PrimitiveType::Sphere, {x, 1.55f, 0.47f},
                 {0.12f, 0.12f, 0.08f}, {0.95f, 0.85f, 0.3f, 1.0f});
        Part(scene_, body.transform(), "Beans", PrimitiveType::Cylinder, {-0.45f, 2.0f, 0.0f},
             {0.45f, 0.5f, 0.45f}, kCoffee);
        GameObject& tray = Part(scene_, go.transform(), "Tray", PrimitiveType::Box, {0.0f, 0.0f, 0.55f},
                                {1.6f, 0.6f, 0.8f}, kSteel);
        machine.underProduct = &Part(scene_, go.transform(), "Pad", PrimitiveType::Box, {0.0f, 0.6f, 0.55f},
                                     {1.5f, 0.04f, 0.7f}, {0.3f, 0.3f, 0.32f, 1})
                                    .transform();
        (void)tray;
        machine.productWaitPoint =
            &Child(scene_, "WaitPoint", &go.transform(), {0.0f, 1.2f, 0.2f}).transform();
        // Two rows under the spout.
        const int columns = std::max(1, (m.slots + 1) / 2);
        machine.productPositionsHolder = &SlotGrid(scene_, go.transform(), "Output", {0.0f, 0.62f, 0.55f},
                                                   "Slot", m.slots, columns, 2, {0.32f, 0.3f});
        // Where the cups come from stays on screen.
        if (auto* camera = scene_.FindObjectOfType<FollowCamera>()) {
            // Taken after every part has been added, so the box covers the whole machine.
            const auto parts = go.GetComponentsInChildren<Velmora::Renderer>();
            // Starts from a real renderer's bounds, since an empty box at the origin would stretch
            // the result all the way there. With no renderers the machine's own position stands
            // in.
            Velmora::Bounds box = parts.empty() ? Velmora::Bounds{m.position, {}} : parts.front()->bounds();
            for (const Velmora::Renderer* r : parts)
                box.Encapsulate(r->bounds());
            camera->KeepInView(box);
        }
    }
}

void ShopBuilder::AddHud() {
    Velmora::Canvas& hud = Velmora::UI::OverlayCanvas(scene_, "Hud", 5);
    // The anchor and the pivot both sit at the top centre, so -16 leaves a 16-unit gap below the
    // screen's top edge.
    GameObject& panel = UiBox(scene_, "Balance", hud.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f},
                              {240.0f, 64.0f});
    auto& back = panel.AddComponent<Velmora::Image>();
    back.color = {0.1f, 0.1f, 0.12f, 0.6f};
    back.sprite = "round";
    Velmora::Currency::AddCurrencyIcon(scene_, panel.transform(), {0.0f, 0.5f}, {46.0f, 0.0f}, 32.0f);
    // Shifted right to make room for the icon. Measured from the panel's middle the text spans -50
    // to 110, while the icon sits 46 from the left edge, at -74.
    GameObject& text = UiBox(scene_, "Amount", panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {30.0f, 0.0f},
                             {160.0f, 56.0f});
    // The zero stands until CurrencyDisplay writes the balance.
    auto& label = Label(text, "0", 40.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    auto& display = hud.gameObject().AddComponent<Velmora::Currency::CurrencyDisplay>();
    display.currencyManager = currency_;
    display.currencyText = &label;
}

void ShopBuilder::AddStartScreen() {
    Velmora::Canvas& screen = Velmora::UI::OverlayCanvas(scene_, "StartScreen", 10);
    startScreen_ = &screen.gameObject();
    // The band covers -265 to -95 from the screen's centre. The title (-190 to -110) and the hint
    // (-245 to -195) both fall inside it, so move all three together.
    GameObject& shade = UiBox(scene_, "Shade", screen.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0.0f, -180.0f}, {1280.0f, 170.0f});
    shade.AddComponent<Velmora::Image>().color = {0.05f, 0.05f, 0.08f, 0.45f};
    GameObject& title = UiBox(scene_, "Title", screen.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0.0f, -150.0f}, {900.0f, 80.0f});
    Label(title, "Coffee Shop", 64.0f, {1.0f, 0.92f, 0.75f, 1.0f});
    GameObject& hint = UiBox(scene_, "Hint", screen.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -220.0f},
                             {900.0f, 50.0f});
    Label(hint, "Touch and drag to play", 34.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    auto& starter = screen.gameObject().AddComponent<Velmora::Gameplay::ActionToStart>();
    // The screen lists itself, so the whole banner goes away at once when play starts.
    starter.hideOnStart.push_back(startScreen_);
    auto& yield = screen.gameObject().AddComponent<YieldToPanels>();
    yield.canvas = &screen;
    // The list is filled once. An office panel created after this step would not hold the banner
    // back.
    for (const auto* panel : scene_.FindObjectsOfType<OfficeHRUI>(true))
        yield.panels.emplace_back(&panel->gameObject());
    for (const auto* panel : scene_.FindObjectsOfType<OfficeUpgradeUI>(true))
        yield.panels.emplace_back(&panel->gameObject());
}

void ShopBuilder::AddSaving() {
    GameObject& go = scene_.CreateObject("Saving");
    go.AddComponent<Velmora::Saving::SavingSystem>();
    go.AddComponent<Velmora::Saving::SavingWrapper>();
}
