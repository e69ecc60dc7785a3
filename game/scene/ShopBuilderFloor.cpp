// The customer side of the shop: tables with seats, counters and money piles, the queue, the exit,
// customers, unlock spots and the scene's event bindings.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AI/AIMovement.h"
#include "framework/AI/Path.h"
#include "framework/AI/Waypoint.h"
#include "framework/Animations/AnimationControllerCustomer.h"
#include "framework/Currency/MoneyFormat.h"
#include "framework/Saving/SaveableEntity.h"
#include "game/bubbles/CustomerAngryUI.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerQueue.h"
#include "game/customers/CustomersManager.h"
#include "game/customers/ExitPosition.h"
#include "game/customers/Seat.h"
#include "game/customers/Table.h"
#include "game/money/Money.h"
#include "game/money/MoneyZone.h"
#include "game/progression/EntityUnlocker.h"
#include "game/progression/UnlockPriceDisplay.h"
#include "game/progression/UnlockableEntity.h"
#include "game/scene/OpenOnStart.h"
#include "game/scene/ShopBuilder.h"
#include "game/scene/ShopLooks.h"
#include "game/shop/Shop.h"
#include "game/stations/ProductDropArea.h"
#include "game/stats/ShopStats.h"

#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

using Velmora::GameObject;
using Velmora::PrimitiveType;
using Velmora::Ref;
using Velmora::Transform;
using namespace ShopLooks;

namespace {

// Both the canvas rectangle and anything placed on it are measured in canvas units, while local is
// an offset in the parent's own space. A size of {150, 70} therefore shows as 1.5 by 0.7 metres
// once the 0.01 scale applies.
GameObject& WorldCanvas(Velmora::Scene& scene, const std::string& name, Transform& parent, glm::vec3 local,
                        glm::vec2 size) {
    GameObject& go = Child(scene, name, &parent, local);
    go.AddComponent<Velmora::Canvas>().renderMode = Velmora::CanvasRenderMode::WorldSpace;
    go.transform().SetLocalScale(glm::vec3(0.01f)); // one canvas unit is a centimetre
    go.AddComponent<Velmora::RectTransform>().sizeDelta = size;
    return go;
}

// Position and size are canvas units, so a child inherits the centimetre scale from WorldCanvas
// and needs no scale of its own. The bare object is returned so that the caller can add the one
// graphic it wants.
GameObject& UiChild(Velmora::Scene& scene, const std::string& name, Transform& parent, glm::vec2 position,
                    glm::vec2 size) {
    GameObject& go = scene.CreateObject(name, &parent);
    auto& rt = go.AddComponent<Velmora::RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

// The result is a factory, not a bill: each call builds a fresh object in the scene it is given.
// The wake guard has to be a named local, because it must last until the function returns.
Velmora::Prefab BillPrefab() {
    return [](Velmora::Scene& scene) -> GameObject& {
        auto wake = scene.DeferAwake(); // every field is set before anything wakes
        GameObject& go = scene.CreateObject("Bill");
        auto& money = go.AddComponent<Money>();
        // Only this box is handed to Money as its renderer. Centred at 0.03 with a height of 0.06,
        // it rests on the object's origin, so bills can be placed by their underside.
        money.meshRenderer =
            &Shape(go, PrimitiveType::Box, {0.42f, 0.06f, 0.24f}, kBillGreen, {0.0f, 0.03f, 0.0f});
        // The pale patch spans 0.0595 to 0.0645, just breaking through the bill's top at 0.06, so
        // the two surfaces don't flicker against each other.
        Shape(go, PrimitiveType::Box, {0.12f, 0.005f, 0.12f}, {0.85f, 0.95f, 0.8f, 1.0f},
              {0.0f, 0.062f, 0.0f});
        return go;
    };
}

// The tuning is captured by value, so the factory can outlive the reference passed in; later
// changes to that tuning don't reach customers it builds. Shirt and hair are drawn anew on every
// call.
Velmora::Prefab CustomerPrefab(const ShopTuning& tuning) {
    return [tuning](Velmora::Scene& scene) -> GameObject& {
        static constexpr std::array<glm::vec4, 6> shirts{{{0.85f, 0.35f, 0.35f, 1},
                                                          {0.35f, 0.65f, 0.40f, 1},
                                                          {0.90f, 0.70f, 0.25f, 1},
                                                          {0.55f, 0.40f, 0.75f, 1},
                                                          {0.30f, 0.60f, 0.75f, 1},
                                                          {0.85f, 0.50f, 0.65f, 1}}};
        static constexpr std::array<glm::vec4, 3> hair{
            {{0.2f, 0.13f, 0.08f, 1}, {0.85f, 0.7f, 0.35f, 1}, {0.1f, 0.1f, 0.1f, 1}}};
        auto wake = scene.DeferAwake(); // every field is set before anything wakes
        GameObject& go = scene.CreateObject("Customer");
        go.layer = ShopLayers::kCustomers;
        // A height of 1.6 centred at 0.8 puts the bottom of the capsule at the object's origin,
        // which is the point the agent moves along the floor.
        auto& body = go.AddComponent<Velmora::CapsuleCollider>();
        body.SetRadius(0.3f);
        body.SetHeight(1.6f);
        body.SetCenter({0.0f, 0.8f, 0.0f});
        // As a trigger the capsule reports overlaps without pushing anything, which leaves
        // movement to the agent.
        body.SetIsTrigger(true);
        auto& agent = go.AddComponent<Velmora::NavMeshAgent>();
        agent.speed = tuning.customerSpeed;
        agent.acceleration = 16.0f;
        agent.angularSpeed = 540.0f;
        agent.radius = 0.3f;
        agent.height = 1.7f;
        go.AddComponent<Velmora::Animator>().SetController(Velmora::AnimatorPresets::Character());
        go.AddComponent<Velmora::Animations::AnimationControllerCustomer>();
        auto& movement = go.AddComponent<Velmora::AI::AIMovement>();
        auto& customer = go.AddComponent<Customer>();
        // Customer reaches its movement through this pointer; both components sit on the same
        // object, so they live and die together.
        customer.aiMovement = &movement;
        customer.productUseTime = tuning.productUseTime;
        customer.minSitTime = tuning.minSitTime;
        customer.maxSitTime = tuning.maxSitTime;

        // The draw is used directly as an index, so it must stay within 0 to 5. That relies on the
        // integer Range leaving out its upper bound, which is passed as the array size.
        const glm::vec4 shirt = shirts[static_cast<std::size_t>(scene.random.Range(0, int(shirts.size())))];
        auto& mesh = go.AddComponent<Velmora::SkinnedMeshRenderer>();
        mesh.size = {0.6f, 1.25f, 0.5f};
        mesh.center = {0.0f, 0.63f, 0.0f};
        mesh.color = shirt;
        Part(scene, go.transform(), "Head", PrimitiveType::Sphere, {0.0f, 1.2f, 0.0f}, {0.45f, 0.45f, 0.45f},
             kSkin);
        Part(scene, go.transform(), "Hair", PrimitiveType::Sphere, {0.0f, 1.45f, -0.04f},
             {0.42f, 0.22f, 0.42f}, hair[static_cast<std::size_t>(scene.random.Range(0, int(hair.size())))]);

        // The canvas hangs from the customer and travels with it. At 2.1 it clears the hair, whose
        // top is at 1.45 + 0.11 = 1.56.
        GameObject& bubble =
            WorldCanvas(scene, "AngryBubble", go.transform(), {0.0f, 2.1f, 0.0f}, {150.0f, 70.0f});
        // The canvas's own rectangle spans the whole canvas: graphics go on sized children.
        auto& back = UiChild(scene, "Back", bubble.transform(), {0.0f, 0.0f}, {150.0f, 70.0f})
                         .AddComponent<Velmora::Image>();
        back.color = {1.0f, 1.0f, 1.0f, 0.95f};
        back.sprite = "round";
        GameObject& textObject = UiChild(scene, "Curse", bubble.transform(), {0.0f, 0.0f}, {150.0f, 70.0f});
        // No words are set here; CustomerAngryUI receives the text element through its pointer
        // below.
        auto& text = textObject.AddComponent<Velmora::Text>();
        text.fontSize = 44.0f;
        text.color = kAngry;
        auto& angry = bubble.AddComponent<CustomerAngryUI>();
        angry.text = &text;
        customer.angryUI = &angry;
        // The bubble starts hidden. Customer keeps a direct pointer to the component on it, so it
        // can still reach the bubble while the object is inactive.
        bubble.SetActive(false);
        return go;
    };
}

// Confetti: three colours bursting at once (played with its children).
Velmora::ParticleSystem& Confetti(Velmora::Scene& scene, Transform& parent, glm::vec3 local) {
    // The red burst is the parent of the other two, which sit at its origin. Returning it alone is
    // enough for the caller to hold the whole effect.
    auto& main = Burst(scene, parent, "Confetti", local, {0.95f, 0.3f, 0.3f, 1.0f}, 14, 4.0f, 0.12f);
    main.startLifetime = 1.0f;
    auto& b = Burst(scene, main.transform(), "Yellow", {}, {1.0f, 0.85f, 0.2f, 1.0f}, 14, 3.5f, 0.12f);
    auto& c = Burst(scene, main.transform(), "Blue", {}, {0.3f, 0.6f, 1.0f, 1.0f}, 14, 3.0f, 0.12f);
    // All three colours get the same one-second lifetime, so none lingers after the others have
    // gone.
    b.startLifetime = c.startLifetime = 1.0f;
    return main;
}

} // namespace

// Builds the Shop object and then every table with its drop area, seats, money pile and lock. It
// must run before AddCustomers, which looks the Shop up, and before AddUnlockSpots and BindEvents,
// which index tables_ by layout position.
void ShopBuilder::AddTables() {
    GameObject& shopObject = scene_.CreateObject("Shop");
    auto& shop = shopObject.AddComponent<Shop>();
    shop.currentPrice = tuning_.price;
    // The statistics keep this callback and may outlast the shop, so it holds a Ref and answers 0
    // once the shop is gone.
    Ref<Shop> shopRef(&shop);
    stats_.tablesOpen = [shopRef] { return shopRef ? shopRef->GetTablesCount() : 0; };

    for (const auto& t : layout_.tables) {
        GameObject& go = Child(scene_, t.id, nullptr, t.position);
        go.transform().SetEulerAngles({0.0f, t.yaw, 0.0f});
        AddZone(go, layout_.zones.table, ShopLayers::kZones);
        auto& counter = go.AddComponent<ProductDropArea>();

        // The solid body lives on a child, apart from the interaction zone on the table's root, so
        // the two colliders keep separate objects.
        GameObject& top = Child(scene_, "Top", &go.transform());
        auto& solid = top.AddComponent<Velmora::BoxCollider>();
        solid.SetSize({1.4f, 0.8f, 1.0f});
        solid.SetCenter({0.0f, 0.4f, 0.0f});
        // The navigation source copies the collider's box, so customers path around exactly what
        // physics blocks. Change the collider above and this follows.
        auto& nav = top.AddComponent<Velmora::NavMeshSource>();
        nav.size = solid.size();
        nav.center = solid.center();
        // The parts stack without a gap: the foot covers 0 to 0.04, the leg 0 to 0.74 and the top
        // 0.74 to 0.82.
        Shape(top, PrimitiveType::Cylinder, {1.4f, 0.08f, 1.0f}, kWood, {0.0f, 0.78f, 0.0f});
        Shape(top, PrimitiveType::Cylinder, {0.18f, 0.74f, 0.18f}, kDarkWood, {0.0f, 0.37f, 0.0f});
        Shape(top, PrimitiveType::Cylinder, {0.7f, 0.04f, 0.7f}, kDarkWood, {0.0f, 0.02f, 0.0f});
        // Slots hang from the table's root rather than from the shape of the top, so they turn
        // with the yaw and take their height from counterTop alone.
        counter.positionsHolder = &SlotGrid(scene_, go.transform(), "Slots", {0.0f, layout_.counterTop, 0.0f},
                                            "Slot", 4, 2, 2, {0.34f, 0.3f});
        stats_.Watch(counter);

        // Seats on both long sides, facing the table.
        std::vector<Ref<GameObject>> chairs;
        for (int i = 0; i < t.seats; ++i) {
            // Even seats go to the negative x side and odd ones to the positive side, so seats 0
            // and 1 end up opposite each other. The same sign mirrors the chair's parts below.
            const float side = (i % 2 == 0) ? -1.0f : 1.0f;
            const float along = static_cast<float>(i / 2) * 0.0f;
            GameObject& seatObject = Child(scene_, "Seat" + std::to_string(i), &go.transform(),
                                           {side * layout_.seatDistance, 0.0f, along});
            // A chair: seat, four legs and a back.
            Shape(seatObject, PrimitiveType::Box, {0.55f, 0.08f, 0.55f}, kDarkWood,
                  {side * 0.1f, 0.41f, 0.0f});
            // Legs of 0.38 centred at 0.19 stand on the floor and reach 0.01 into the seat, whose
            // underside is at 0.37. Adding side * 0.1 keeps them under the seat, which is shifted
            // away from the table.
            for (float dx : {-0.22f, 0.22f})
                for (float dz : {-0.22f, 0.22f})
                    Shape(seatObject, PrimitiveType::Box, {0.06f, 0.38f, 0.06f}, kDarkWood,
                          {side * 0.1f + dx, 0.19f, dz});
            Shape(seatObject, PrimitiveType::Box, {0.1f, 0.6f, 0.55f}, kDarkWood,
                  {side * 0.35f, 0.75f, 0.0f});
            GameObject& anchor =
                Child(scene_, "SeatPosition", &seatObject.transform(), {side * 0.1f, 0.35f, 0.0f});
            // A seat at negative x turns by 90 degrees and one at positive x by -90, so both
            // sitters look inwards at the table.
            anchor.transform().SetLocalEulerAngles({0.0f, side < 0.0f ? 90.0f : -90.0f, 0.0f});
            // Seat refers to the anchor, not to the chair's origin, because the anchor carries the
            // sitting height and the facing.
            seatObject.AddComponent<Seat>().seatPosition = &anchor.transform();
            chairs.emplace_back(&seatObject);
        }

        // The money pile: its own saveable entity, always present so a restore finds it.
        const glm::vec3 pilePosition =
            t.position + Velmora::Rotation::Euler({0.0f, t.yaw, 0.0f}) * layout_.tablePile;
        // The pile has no parent, so the table's yaw doesn't reach it and its offset is rotated by
        // hand above. With a yaw of 180, an offset of (x, 0, z) lands at (-x, 0, -z) from the
        // table.
        GameObject& pile = Child(scene_, t.moneyId, nullptr, pilePosition);
        AddZone(pile, layout_.zones.pile, ShopLayers::kZones);
        auto& money = pile.AddComponent<MoneyZone>();
        money.moneyPrefab = BillPrefab();
        money.moneyObjectAmount = tuning_.billsPerProduct;
        money.maxRotation = tuning_.billMaxRotation;
        money.moneyPositionsHolder =
            &SlotGrid(scene_, pile.transform(), "Cells", {0.0f, 0.02f, 0.0f}, "Cell", 4, 2, 2, {0.5f, 0.3f});
        // This identifier keys the pile in the save, and CheckIdentifiers has already refused
        // duplicates. Changing a moneyId in the layout cuts the pile off from what was saved under
        // the old one.
        pile.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = t.moneyId;
        // The mat is a child of the table, so it takes the unrotated offset and the transform
        // applies the yaw. It lands where pilePosition was computed by hand.
        Part(scene_, go.transform(), "PileMat", PrimitiveType::Box, layout_.tablePile, {1.2f, 0.015f, 0.8f},
             {0.82f, 0.78f, 0.62f, 1.0f});

        // Table comes last because it points at the money zone built above. The money origin at
        // 0.85 lies just over the top's surface at 0.82.
        auto& table = go.AddComponent<Table>();
        table.moneyZone = &money;
        table.moneyOrigin = &Child(scene_, "MoneyOrigin", &go.transform(), {0.0f, 0.85f, 0.0f}).transform();
        // A table gets one of two components. Only a closed one receives UnlockableEntity, which
        // AddUnlockSpots later fetches from it; ReadLayout has refused spots that name an open
        // table.
        if (t.open) {
            go.AddComponent<OpenOnStart>();
        } else {
            auto& guarded = go.AddComponent<UnlockableEntity>();
            guarded.animationRotation = {0.0f, 90.0f, 0.0f};
            guarded.unlockEffect = &Confetti(scene_, go.transform(), {0.0f, 1.2f, 0.0f});
            // The chairs are handed over so they can be hidden along with the locked table. They
            // must all exist by now, as the list is assigned here once.
            guarded.hideableObjects = chairs;
        }
        // Pushed once per layout entry and in the same order, so tables_[i] belongs to
        // layout_.tables[i]. Skipping a table here would shift every later index.
        tables_.push_back(&go);
    }
}

// Needs the Shop from AddTables, which it finds by type, and a spawn point already in the scene.
// The queue is built before the manager, because the manager points at it.
void ShopBuilder::AddCustomers() {
    Shop* shop = scene_.FindObjectOfType<Shop>();
    GameObject& queueObject = scene_.CreateObject("CustomerLine");
    auto& path = queueObject.AddComponent<Velmora::AI::Path>();
    // Waypoints are created in layout order under the path's object, so Spot0 is the first queue
    // entry. ReadLayout guarantees between 1 and 12 of them.
    for (std::size_t i = 0; i < layout_.queue.size(); ++i) {
        GameObject& point =
            Child(scene_, "Spot" + std::to_string(i), &queueObject.transform(), layout_.queue[i]);
        point.AddComponent<Velmora::AI::Waypoint>();
        Part(scene_, point.transform(), "Mark", PrimitiveType::Cylinder, {}, {0.5f, 0.01f, 0.5f},
             {0.75f, 0.6f, 0.45f, 1.0f});
    }
    auto& queue = queueObject.AddComponent<CustomerQueue>();
    queue.customerLine = &path;

    GameObject& managerObject = scene_.CreateObject("Customers");
    auto& manager = managerObject.AddComponent<CustomersManager>();
    // The lookup result is dereferenced at once, so an object with exactly this name must have
    // been created before this method runs.
    manager.spawnPoint = &scene_.Find("SpawnPoint")->transform();
    manager.customerPrefab = CustomerPrefab(tuning_);
    manager.customerQueue = &queue;
    manager.shop = shop;
    stats_.Watch(manager);

    GameObject& exit = Child(scene_, "Exit", nullptr, layout_.exit);
    AddZone(exit, layout_.zones.exit, ShopLayers::kExit);
    exit.AddComponent<ExitPosition>();
}

// Runs after the tables and, where a spot guards it, the drive-thru have been built, since each
// spot takes a pointer to the entity it unlocks.
void ShopBuilder::AddUnlockSpots() {
    for (const auto& s : layout_.unlockSpots) {
        GameObject& go = Child(scene_, s.id, nullptr, s.position);
        AddZone(go, layout_.zones.unlockSpot, ShopLayers::kZones);
        auto& spot = go.AddComponent<EntityUnlocker>();
        spot.price = s.price;
        spot.discovered = s.discovered;
        spot.paymentDuration = tuning_.paymentDuration;
        // A table index of -1 marks a spot that guards the drive-thru; ReadLayout accepts such a
        // spot only if the layout has one. Other indices were limited to existing tables, so the
        // cast and the access stay in range.
        GameObject* guarded = s.table >= 0 ? tables_[static_cast<std::size_t>(s.table)] : driveThru_;
        spot.unlockableEntity = guarded->GetComponent<UnlockableEntity>();
        // The spot's id serves twice: as the save key here and as the name that bindings use in
        // BindEvents.
        go.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = s.id;

        // The floor marker pulses with the square image's transform.
        GameObject& square = Child(scene_, "Square", &go.transform(), {0.0f, 0.02f, 0.0f});
        spot.squareImage = &square.AddComponent<Velmora::Image>();
        Shape(square, PrimitiveType::Box, {1.5f, 0.02f, 1.5f}, kUnlockBlue);
        // The paler plate is slightly thicker and 0.3 narrower than the blue one, so it shows on
        // top and leaves a blue rim of 0.15 on every side.
        Shape(square, PrimitiveType::Box, {1.2f, 0.025f, 1.2f}, {0.85f, 0.92f, 1.0f, 1.0f});
        Part(scene_, go.transform(), "Ghost", PrimitiveType::Box, {0.0f, 0.0f, 1.85f}, {1.4f, 0.02f, 1.0f},
             {0.6f, 0.7f, 0.85f, 0.5f});

        GameObject& label =
            WorldCanvas(scene_, "PriceLabel", go.transform(), {0.0f, 1.0f, 0.0f}, {200.0f, 90.0f});
        auto& back = UiChild(scene_, "Back", label.transform(), {0.0f, 0.0f}, {200.0f, 90.0f})
                         .AddComponent<Velmora::Image>();
        back.color = {0.1f, 0.2f, 0.4f, 0.75f};
        back.sprite = "round";
        GameObject& fill = UiChild(scene_, "Fill", label.transform(), {0.0f, -32.0f}, {180.0f, 14.0f});
        auto& fillImage = fill.AddComponent<Velmora::Image>();
        fillImage.type = Velmora::ImageType::Filled;
        fillImage.fillMethod = Velmora::FillMethod::Horizontal;
        fillImage.color = {0.35f, 0.9f, 0.45f, 1.0f};
        // The bar starts empty. EntityUnlocker holds the pointer to it, so this is only the look
        // before any payment.
        fillImage.SetFillAmount(0.0f);
        spot.fillImage = &fillImage;
        Velmora::Currency::AddCurrencyIcon(scene_, label.transform(), {0.5f, 0.5f}, {-58.0f, 8.0f}, 26.0f);
        GameObject& priceObject = UiChild(scene_, "Price", label.transform(), {22.0f, 8.0f}, {140.0f, 60.0f});
        auto& price = priceObject.AddComponent<Velmora::Text>();
        price.fontSize = 46.0f;
        price.color = {1.0f, 1.0f, 1.0f, 1.0f};
        // The price text stays unset here; the spot reaches it through this display component.
        auto& display = label.AddComponent<UnlockPriceDisplay>();
        display.priceText = &price;
        spot.priceDisplay = &display;
        stats_.Watch(spot);
        // Keeps spots_ parallel to layout_.unlockSpots, which BindEvents relies on to pair names
        // with objects.
        spots_.push_back(&go);
    }
}

// Turns the layout's named bindings into listeners, so it must follow AddTables and
// AddUnlockSpots. Names are resolved once, here; the listeners then hold the components
// themselves.
void ShopBuilder::BindEvents() {
    // Names were checked with the data; a miss here is a builder bug, not bad data.
    std::map<std::string, Ref<EntityUnlocker>> spots;
    std::map<std::string, Ref<Table>> tables;
    // The name comes from the layout and the component from the built object, matched by index
    // alone.
    for (std::size_t i = 0; i < spots_.size(); ++i)
        spots[layout_.unlockSpots[i].id] = spots_[i]->GetComponent<EntityUnlocker>();
    for (std::size_t i = 0; i < tables_.size(); ++i)
        tables[layout_.tables[i].id] = tables_[i]->GetComponent<Table>();
    for (const auto& b : layout_.bindings) {
        auto publisher = spots.find(b.publisher);
        // Only unlock spots publish, and only one event. CheckBindings gives tables no events, so
        // a table named as publisher is refused while loading and doesn't get this far.
        if (publisher == spots.end() || b.event != ShopBindingNames::kOnUnlocked)
            throw std::logic_error("binding publisher '" + b.publisher + "." + b.event + "' not built");
        std::function<void()> operation;
        // The name and the operation must match together. A spot paired with the unlock operation
        // falls through, finds no table of that name and ends in the throw. CheckIdentifiers keeps
        // spot and table names apart, so the order of the two branches decides nothing.
        if (auto spot = spots.find(b.target);
            spot != spots.end() && b.operation == ShopBindingNames::kDiscover) {
            Ref<EntityUnlocker> target = spot->second;
            // The listener holds a Ref, so firing it after the target has been destroyed does
            // nothing.
            operation = [target] {
                if (EntityUnlocker* t = target.Get()) t->Discover();
            };
        } else if (auto table = tables.find(b.target);
                   table != tables.end() && b.operation == ShopBindingNames::kUnlock) {
            Ref<Table> target = table->second;
            operation = [target] {
                if (Table* t = target.Get()) t->Unlock();
            };
        } else {
            throw std::logic_error("binding target '" + b.target + "." + b.operation + "' not built");
        }
        // Listeners add up: several bindings may name the same publisher, and each adds its own
        // operation.
        publisher->second->onUnlocked.AddListener(std::move(operation));
    }
}
