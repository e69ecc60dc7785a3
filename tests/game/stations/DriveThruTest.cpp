/*
 * Follows to-go packs from the packing station to the cars of the drive-through lane. The station
 * takes cups off its counter one by one, puts them in the slots of the current pack and sets a
 * full pack out on the pickup column. The lane sends one car at a time to its window, gives it the
 * top pack, gets bills on its pile and lets the car leave before the next one comes. The fixture
 * builds station and lane separately, so a test can run either alone with cups or packs placed by
 * hand, or join them through the player's worker.
 */
#include "game/stations/DriveThru.h"

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/bubbles/CustomerAngryUI.h"
#include "game/money/Money.h"
#include "game/money/MoneyZone.h"
#include "game/stations/DriveThruCar.h"
#include "game/stations/DriveThruStation.h"
#include "game/stations/DriveThruWorker.h"
#include "tests/game/products/ShopFloorFixture.h"

#include <algorithm>

namespace ShopFloor {
namespace {

// The bubble is created inactive, and Angry reads just that state, so a car that shows it must
// have been made to wait since it was built.
Prefab Car() {
    return [](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("Car");
        auto& car = go.AddComponent<DriveThruCar>();
        GameObject& bubble = scene.CreateObject("Angry", &go.transform(), /*active=*/false);
        auto& angry = bubble.AddComponent<CustomerAngryUI>();
        angry.text = &bubble.AddComponent<Velmora::Text>();
        car.customerAngryUI = &angry;
        return go;
    };
}

// A pack with `slots` places in a row, 0.2 apart. With 0 the holder exists but is empty, which is
// the slotless pack that the data checks have to reject.
Prefab Pack(int slots) {
    return [slots](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("Pack");
        auto& pack = go.AddComponent<TogoPack>();
        pack.productType = ProductTypeEnum::CoffeeToGo;
        pack.height = 0.3f;
        Transform& holder = scene.CreateObject("Slots", &go.transform()).transform();
        for (int i = 0; i < slots; ++i)
            scene.CreateObject("Slot", &holder).transform().SetLocalPosition({0.2f * float(i), 0.1f, 0.0f});
        pack.productPositionsHolder = &holder;
        return go;
    };
}

Prefab Bill() {
    return [](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("Bill");
        auto& mesh = go.AddComponent<Velmora::MeshRenderer>();
        mesh.size = {0.5f, 0.05f, 0.25f};
        go.AddComponent<Money>().meshRenderer = &mesh;
        return go;
    };
}

// A packing station and a lane side by side: the station's counter at (10, 0, 0) and its pickup column at
// (10, 0, 5); the lane's window counter at (20, 0, 0) and its money pile at (20, 0, 5). Cars drive from
// (30, 0, -10) to the window at (25, 0, 0) and off to (30, 0, 10).
class DriveThruTest : public Fixture {
protected:
    DriveThruStation& MakeStation(int slots, float productionSpeed) {
        // Waking is put off until `build` goes out of scope, at the end of this function.
        // Otherwise the station could wake before its counter, column, pack template and figure
        // are set.
        auto build = scene().DeferAwake();
        stationCounter = &MakeCounter({10, 0, 0}, 2);
        pickup = &MakePickup({10, 0, 5});
        GameObject& go = Make("Station", {10, 0, 2});
        station = &go.AddComponent<DriveThruStation>();
        station->dropArea = stationCounter;
        station->pickupArea = pickup;
        station->processingPoint = &Child("Processing", go.transform(), {0, 1, 0});
        station->togoPackPrefab = Pack(slots);
        station->productionSpeed = productionSpeed;
        GameObject& figure = Make("Figure", {}, &go.transform());
        Make("Body", {}, &figure.transform())
            .AddComponent<Velmora::Animator>()
            .SetController(Velmora::AnimatorPresets::Worker());
        station->worker = &figure.AddComponent<DriveThruWorker>();
        return *station;
    }

    DriveThru& MakeLane(bool active = true) {
        auto build = scene().DeferAwake();
        window = &MakeCounter({20, 0, 0}, 2, ProductTypeEnum::CoffeeToGo);
        GameObject& pileObject = Make("LanePile", {20, 0, 5});
        pile = &pileObject.AddComponent<MoneyZone>();
        pile->moneyPrefab = Bill();
        pile->moneyPositionsHolder = &Slots(pileObject.transform(), 4, "Cells");
        pile->moneyObjectAmount = 3;
        GameObject& go = Make("Lane", {25, 0, 0});
        // The object is hidden before the lane component is added, so a lane made with active =
        // false isn't running at any point before the test shows it.
        go.SetActive(active);
        lane = &go.AddComponent<DriveThru>();
        lane->productDropArea = window;
        lane->moneyZone = pile;
        lane->carPrefabs = {Car(), Car()};
        lane->startPoint = &Make("Start", {30, 0, -10}).transform();
        lane->waitPoint = &Make("Window", {25, 0, 0}).transform();
        lane->endPoint = &Make("End", {30, 0, 10}).transform();
        return *lane;
    }

    BaseProduct& PackOnWindow() {
        // The pack's slot stays empty: the lane sells a pack without asking for cups in it, so the
        // lane tests need no station.
        GameObject& go = scene().Instantiate(Pack(1));
        go.transform().SetPosition({20, 0, 0});
        auto& pack = *go.GetComponent<TogoPack>();
        window->AddProduct(pack);
        return pack;
    }

    std::vector<DriveThruCar*> Cars() { return scene().FindObjectsOfType<DriveThruCar>(); }
    static bool Angry(const DriveThruCar& car) { return car.customerAngryUI->gameObject().activeSelf(); }

    // Plain pointers into the scene, which owns the objects; each stays null until MakeStation or
    // MakeLane has run.
    DriveThruStation* station = nullptr;
    ProductDropArea* stationCounter = nullptr;
    ProductPickupArea* pickup = nullptr;
    DriveThru* lane = nullptr;
    ProductDropArea* window = nullptr;
    MoneyZone* pile = nullptr;
};

TEST_F(DriveThruTest, StationPacksOneCupAtATimeAndSetsOutFullPacks) {
    MakeStation(2, 0.5f);
    Frames(1);
    ASSERT_TRUE(station->currentToGo);
    TogoPack* first = station->currentToGo.Get();
    EXPECT_EQ(first->transform().parent(), station->processingPoint.Get());
    for (int i = 0; i < 3; ++i)
        stationCounter->AddProduct(MakeCup(0.2f, ProductTypeEnum::CoffeeCup, {10, 0, 0}));

    // Each frame: the figure's trigger, the cups left on the counter and the packs set out.
    std::vector<int> triggers;
    float handedOverAt = -1.0f;
    for (int frame = 0; frame < 5 * 60 && pickup->products.size() < 1; ++frame) {
        Frames(1);
        // Only changes are noted, with 0 taken as the state before the first trigger, so a trigger
        // that lasts many frames appears once.
        if (station->worker->currentHash != (triggers.empty() ? 0 : triggers.back()))
            triggers.push_back(station->worker->currentHash);
        if (!pickup->products.empty()) {
            handedOverAt = scene().time.time;
            EXPECT_FALSE(station->currentToGo) << "no pack stands there in the frame of the hand-over";
        }
    }
    ASSERT_EQ(pickup->products.size(), 1u);
    EXPECT_EQ(pickup->products[0].Get(), first);
    // Two cups, each after 0.5 s of waiting and a 0.5 s jump with the timer standing still.
    EXPECT_NEAR(handedOverAt, 2.0f, 0.1f);
    const int w = station->worker->workingHash, i = station->worker->idleHash;
    EXPECT_EQ(triggers, (std::vector<int>{w, i, w, i}));
    for (Transform* slot : first->productPositionsHolder->children())
        EXPECT_EQ(slot->childCount(), 1u);

    Frames(1);
    ASSERT_TRUE(station->currentToGo) << "a new pack on the next frame";
    EXPECT_NE(station->currentToGo.Get(), first);
    // The third cup needs 0.5 s of waiting and 0.5 s of jumping, so 1.2 s is enough for it to land
    // in the second pack.
    Seconds(1.2f);
    EXPECT_EQ(stationCounter->GetCount(), 0);
    EXPECT_EQ(station->cupsPacked, 3);
    EXPECT_EQ(station->currentToGo->productPositionsHolder->GetChild(0)->childCount(), 1u);
}

// With a timer shorter than a frame the third cup's turn comes in the very frame a full pack leaves; it
// stays on the counter and goes into the next pack.
TEST_F(DriveThruTest, CupWhoseTurnFallsInAHandOverWaitsForTheNextPack) {
    MakeStation(1, 0.0f);
    constexpr int kCups = 4;
    std::vector<BaseProduct*> cups;
    for (int i = 0; i < kCups; ++i)
        cups.push_back(&MakeCup(0.2f, ProductTypeEnum::CoffeeCup, {10, 0, 0}));
    for (BaseProduct* cup : cups)
        stationCounter->AddProduct(*cup);
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Frames(1);
        // Having no parent means that a cup was taken off the counter without being given a slot
        // in a pack. The check after each frame catches that even if it lasts only for one.
        for (BaseProduct* cup : cups)
            ASSERT_NE(cup->transform().parent(), nullptr) << "a cup left lying at frame " << frame;
    }
    EXPECT_EQ(stationCounter->GetCount(), 0);
    ASSERT_EQ(pickup->products.size(), std::size_t{kCups});
    for (const auto& pack : pickup->products)
        EXPECT_EQ(static_cast<TogoPack&>(*pack).productPositionsHolder->GetChild(0)->childCount(), 1u);
}

TEST_F(DriveThruTest, CarsComeOneAtATimeEachTakesOnePackFromTheTopAndPaysOnce) {
    MakeLane();
    // References and not plain pointers, because the packs are destroyed with their cars and are
    // tested for that afterwards.
    Velmora::Ref<BaseProduct> packs[3];
    for (auto& pack : packs)
        pack = &PackOnWindow();
    Seconds(1.0f);
    EXPECT_TRUE(Cars().empty()) << "the first car comes with the start of the game";

    StartGame();
    int arrivals = 0;
    std::vector<Velmora::Ref<BaseProduct>> taken;   // in the order the cars took them
    for (int frame = 0; frame < 14 * 60; ++frame) { // three cars of 4 s, the fourth at the window
        Frames(1);
        const auto cars = Cars();
        ASSERT_LE(cars.size(), 1u) << "frame " << frame;
        if (cars.empty()) continue;
        DriveThruCar& car = *cars[0];
        // The lane's own counter tells a new car from the one seen a frame before, so the start
        // position is checked once for each car, with 0.5 of slack for what it has already driven.
        if (lane->carsArrived != arrivals) {
            arrivals = lane->carsArrived;
            EXPECT_LT(glm::distance(car.transform().position(), lane->startPoint->position()), 0.5f)
                << "each car starts from the start point";
        }
        if (arrivals <= 3) {
            EXPECT_FALSE(Angry(car)) << "a pack was waiting for car " << arrivals;
        }
        // A pack taken by a car becomes its child and stays there for many frames, so it is added
        // only the first time. Packs already gone with their cars are empty references and are
        // passed over.
        for (const auto& pack : packs)
            if (pack && pack->transform().parent() == &car.transform() &&
                std::find(taken.begin(), taken.end(), pack) == taken.end())
                taken.push_back(pack);
    }
    EXPECT_TRUE(taken == (std::vector<Velmora::Ref<BaseProduct>>{packs[2], packs[1], packs[0]}))
        << "one each, from the top";
    for (const auto& pack : packs)
        EXPECT_FALSE(pack) << "gone with its car";
    EXPECT_EQ(lane->packsSold, 3);
    // 3 cars at 3 bills make 9; more would mean that a car paid again while it drove off.
    EXPECT_EQ(pile->billsAdded, 3 * 3) << "each car pays once";
    EXPECT_EQ(window->GetCount(), 0);

    ASSERT_EQ(lane->carsArrived, 4);
    DriveThruCar* fourth = Cars().at(0);
    EXPECT_TRUE(lane->isCarReady);
    EXPECT_TRUE(Angry(*fourth)) << "nothing was waiting when it arrived";
    Seconds(3.0f);
    EXPECT_EQ(Cars().at(0), fourth) << "a car waits as long as it takes";

    PackOnWindow();
    // The sale is counted within one frame, while the bills are read 2.6 s later, when 4 cars at 3
    // each make 12.
    Frames(1);
    EXPECT_FALSE(Angry(*fourth)) << "served at once";
    EXPECT_EQ(lane->packsSold, 4);
    Seconds(2.6f);
    EXPECT_EQ(pile->billsAdded, 4 * 3);
    EXPECT_EQ(Cars().size(), 1u);
}

TEST_F(DriveThruTest, ALaneRevealedInAGameThatRunsSendsItsFirstCarAtOnce) {
    // The game is running before the lane exists, so the lane can't wait for the start
    // announcement: once shown, it has to find out for itself that the game is on.
    StartGame();
    MakeLane(/*active=*/false);
    Frames(2);
    EXPECT_TRUE(Cars().empty());
    lane->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(Cars().size(), 1u);
    StartGame(); // a second start announcement brings no second car
    Frames(1);
    EXPECT_EQ(Cars().size(), 1u);
}

// Behind its unlock spot the lane has started and is hidden when the game starts: its first car waits for
// the lane to show.
TEST_F(DriveThruTest, ALaneHiddenAtTheStartOfTheGameSendsItsFirstCarWhenShown) {
    MakeLane();
    // This frame lets the lane start while it is visible, which is what separates this case from a
    // lane hidden from the beginning.
    Frames(1);
    lane->gameObject().SetActive(false);
    StartGame();
    Frames(2);
    EXPECT_TRUE(Cars().empty());
    lane->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(Cars().size(), 1u);
}

// The whole road with the player's worker: cups onto the station, a full pack off its pickup column, onto
// the lane's window and into a car, which pays.
TEST_F(DriveThruTest, PacksFillAndArePlayerCarriedToTheLane) {
    MakeStation(2, 0.1f);
    MakeLane();
    WorkerPlayer& player = MakePlayer({0, 0, -20});
    StartGame();
    Ready(player);
    Stack(player).speed = Placer(player).speed = 100.0f; // cooldowns of 0.01 s
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(player.TryCollectProduct(MakeCup(0.2f, ProductTypeEnum::CoffeeCup, {0, 0, -20})));
        // Two frames outlast the 0.01 s cooldown, so the second cup isn't refused.
        Frames(2);
    }
    Seconds(0.6f);

    MoveTo(player, {10, 0, 0});
    // Two cups at 0.1 s of waiting and 0.5 s of jumping each need about 1.2 s of packing, and the
    // limit leaves room for the drops onto the counter.
    ASSERT_TRUE(RunUntil([&] { return pickup->HasProducts(); }, 4.0f)) << "a full pack set out";
    EXPECT_EQ(Stack(player).GetCollectedCount(), 0);
    MoveTo(player, {10, 0, 5});
    ASSERT_TRUE(RunUntil([&] { return Stack(player).GetCollectedCount() == 1; }, 2.0f));
    EXPECT_TRUE(player.IsCarryingType(ProductTypeEnum::CoffeeToGo));
    MoveTo(player, {0, 0, -20});
    Seconds(1.0f);
    EXPECT_EQ(lane->packsSold, 0);
    MoveTo(player, {20, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return lane->packsSold == 1; }, 3.0f));
    EXPECT_EQ(Stack(player).GetCollectedCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return pile->GetMoneyAmount() == 3; }, 3.0f));
}

TEST_F(DriveThruTest, SceneDataWithoutCarsOrWithASlotlessPackIsRejected) {
    // `bare` builds an object that lacks the needed component, and `throwing` fails while it is
    // being built, so the checks must turn an exception into a problem text.
    const Prefab bare = [](Scene& s) -> GameObject& { return s.CreateObject("Bare"); };
    const Prefab throwing = [](Scene&) -> GameObject& { throw std::runtime_error("bad mesh"); };
    struct Case {
        std::vector<Prefab> cars;
        Prefab pack;
        std::string problem; // empty: accepted
    };
    // Each bad case breaks one thing, either the cars or the pack, so exactly one problem has to
    // come back.
    const Case cases[] = {
        {{Car()}, Pack(2), ""},
        {{}, Pack(2), "no car templates"},
        {{Car(), bare}, Pack(2), "car template 1 has no DriveThruCar"},
        {{Car(), Prefab{}}, Pack(2), "car template 1 is empty"},
        {{throwing}, Pack(2), "car template 0 cannot be built: bad mesh"},
        {{Car()}, Pack(0), "has no slots"},
        {{Car()}, bare, "has no TogoPack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::vector<std::string> problems = DriveThru::CheckCarTemplates(c.cars);
        if (std::string pack = DriveThruStation::CheckPackTemplate(c.pack); !pack.empty())
            problems.push_back(pack);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
    }
    EXPECT_TRUE(scene().FindObjectsOfType<DriveThruCar>(true).empty()) << "the checks leave no trace";

    // Whole components: what the loader asks after building them.
    MakeLane();
    MakeStation(2, 1.0f);
    EXPECT_TRUE(lane->Validate().empty());
    EXPECT_TRUE(station->Validate().empty());
    lane->carPrefabs.clear();
    lane->endPoint = nullptr;
    // The empty car list and the missing end point have to be reported together, not just the
    // first of them.
    EXPECT_EQ(lane->Validate().size(), 2u);
}

// Built by hand regardless of the checks: each says so once and rests, instead of setting out packs forever
// or failing every frame.
TEST_F(DriveThruTest, StationAndLaneBuiltWithBadDataReportOnceAndRest) {
    MakeStation(0, 0.1f);
    MakeLane();
    lane->carPrefabs.clear();
    StartGame();
    // A second is many frames, so exactly two error lines below mean one from the station and one
    // from the lane, not one for each frame.
    Seconds(1.0f);
    EXPECT_TRUE(pickup->products.empty());
    EXPECT_TRUE(Cars().empty());
    EXPECT_EQ(log.Count(Velmora::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("DriveThruStation: the to-go pack template has no slots"));
    EXPECT_TRUE(log.Contains("DriveThru: no car templates"));
    log.lines.clear(); // expected reports, not failures
}

} // namespace
} // namespace ShopFloor
