/*
 * Plays the shop by moving a simulated finger on the joystick, one Step at a time. Step finds the
 * scene's objects once, asks Done whether the current task is over and, if so, lets Choose pick
 * the next; Steer then turns the goal into a path and a stick position, which Press sends as
 * pointer input. On arrival the finger lifts and the player stands in place until Done ends the
 * task. Choose sets task_, target_ and goal_ together, and they must stay in step, because Done
 * and Step cast target_ to the type that task_ implies.
 */
#include "game/autopilot/Autopilot.h"

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "game/away/WelcomeBack.h"
#include "game/customers/Table.h"
#include "game/money/MoneyZone.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductCollector.h"
#include "game/progression/EntityUnlocker.h"
#include "game/shop/Shop.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/stations/DriveThru.h"
#include "game/stations/DriveThruStation.h"
#include "game/stations/ProductDropArea.h"
#include "game/stations/ProductPickupArea.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace {

// Flat distance at which the player counts as arrived. Step drops the arrival only beyond 1.2, so
// small shifts while standing do not restart the walk.
constexpr float kArrive = 0.3f;
constexpr double kReplan = 0.25;

// Ignores height, so an object whose origin lies above or below the player can still be reached.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Where to stand, in the object's own frame.
glm::vec3 Offset(const Velmora::Component& c, glm::vec3 local) {
    // The offset turns with the object, so the spot stays on the same side of it however it is
    // placed; scale is not applied.
    return c.transform().position() + c.transform().rotation() * local;
}

int CupsAt(const CoffeeDispenserMachine& m) {
    int n = 0;
    for (const auto& cup : m.products)
        n += cup ? 1 : 0;
    return n;
}

// The drive-thru's pieces face the shop along -z; the player stands in front of them.
glm::vec3 InFront(const Velmora::Component& c) {
    return c.transform().position() + glm::vec3(0.0f, 0.0f, -1.0f);
}

} // namespace

// True guarantees that both cast_.lane and cast_.station are set, and callers dereference them on
// that strength. It says nothing about their drop and pickup areas, which need their own checks.
bool Autopilot::DriveThruOpen() const {
    const DriveThru* lane = cast_.lane.Get();
    return lane && cast_.station && lane->gameObject().activeInHierarchy();
}

// Cups for the next pack while no pack waits for the next car, on the column or at the window.
bool Autopilot::StationWantsCups() const {
    if (!DriveThruOpen()) return false;
    const DriveThruStation& station = *cast_.station;
    const ProductDropArea* window = cast_.lane->productDropArea.Get();
    // A trip starts only below 4 cups, while Done lets it run until the area holds 6. The gap
    // keeps a nearly stocked column from drawing the player back for each cup.
    return station.dropArea && station.pickupArea && window && !station.pickupArea->HasProducts() &&
           window->GetCount() == 0 && station.dropArea->GetCount() < 4;
}

// Touches down at the base point if the finger is up, then drags it. A zero stick is therefore a
// touch without a direction, which Step uses to open the shop.
void Autopilot::Press(Velmora::Scene& scene, glm::vec2 stick) {
    auto& input = scene.System<Velmora::InputSystem>();
    const FreeJoystick* joystick = cast_.joystick.Get();
    const float range = joystick ? joystick->handleRange : 100.0f;
    const glm::vec2 base(input.screenSize.x * 0.5f, input.screenSize.y * 0.3f);
    if (!pressed_) {
        input.PointerDown(kPointerId, base);
        pressed_ = true;
    }
    // A full stick with a range of 100 puts the finger 95 from the base, just inside the handle's
    // range.
    input.PointerMove(kPointerId, base + stick * range * 0.95f);
}

// Does nothing when the finger is already up, so Step can call it on every pass while the player
// stands.
void Autopilot::Lift(Velmora::Scene& scene) {
    if (!pressed_) return;
    auto& input = scene.System<Velmora::InputSystem>();
    input.PointerUp(kPointerId, glm::vec2(input.screenSize.x * 0.5f, input.screenSize.y * 0.3f));
    pressed_ = false;
}

// Picks the next task by fixed priority. Packs in hand go to the window, cups to the drive-thru
// and then to a table; empty hands collect money, take packs, pay for a spot, run an office errand
// and at last fetch cups. If nothing fits, task_ stays None, which Done reports as finished, so
// the choice is made again on the next Step.
void Autopilot::Choose(Velmora::Scene& scene) {
    const ProductCollector* collector = cast_.collector.Get();
    const auto* currency = cast_.currency.Get();
    if (!collector) return;
    const glm::vec3 at = collector->transform().position();
    const double now = scene.time.time;
    // Cleared before any choice, since some paths below return without a task and must not leave
    // the old target behind.
    task_ = Task::None;
    target_.Reset();
    arrived_ = false;
    idleSince_ = -1.0;
    taskStarted_ = now;
    // A negative time makes Steer plan a path at once instead of waiting out kReplan.
    pathAt_ = -1.0;

    // Packs have no other destination: with the lane closed or its window missing, the player
    // stays idle and keeps them.
    if (collector->IsCarryingProductType(ProductTypeEnum::CoffeeToGo)) {
        if (DriveThruOpen() && cast_.lane->productDropArea) {
            task_ = Task::Deliver;
            target_ = cast_.lane->productDropArea;
            goal_ = InFront(*cast_.lane->productDropArea);
        }
        return;
    }
    if (collector->IsCarryingProducts()) {
        // The table with guests and the fewest cups; without guests anywhere, the emptiest counter.
        const Shop* shop = cast_.shop.Get();
        Table* best = nullptr;
        int bestScore = std::numeric_limits<int>::max();
        for (const auto& ref : shop ? shop->tables : std::vector<Velmora::Ref<Table>>{}) {
            Table* t = ref.Get();
            if (!t || !t->gameObject().activeInHierarchy()) continue;
            // Lowest score wins. A table with guests, 3 cups and 7.5 away scores 0 + 12 + 7 = 19;
            // an empty one without guests right beside the player scores 100.
            const int score = (t->HasCustomers() ? 0 : 100) + t->GetProductsCount() * 4 +
                              int(Flat(at, t->transform().position()));
            if (score < bestScore) bestScore = score, best = t;
        }
        // A car will want a pack: cups go to the drive-thru first.
        if (StationWantsCups()) {
            task_ = Task::Pack;
            target_ = cast_.station->dropArea;
            goal_ = InFront(*cast_.station->dropArea);
            return;
        }
        if (best) {
            task_ = Task::Serve;
            target_ = best;
            goal_ = Offset(*best, {0.0f, 0.0f, -0.95f});
            return;
        }
    }
    // Also reached with cups in hand when no table was found; this block is then skipped and only
    // fetching remains.
    if (!collector->IsCarryingProducts()) {
        // The largest pile wins, and empty ones are ignored.
        MoneyZone* pile = nullptr;
        for (const auto& ref : cast_.piles)
            if (MoneyZone* z = ref.Get();
                z && z->GetMoneyAmount() > 0 && (!pile || z->GetMoneyAmount() > pile->GetMoneyAmount()))
                pile = z;
        if (pile) {
            task_ = Task::Collect;
            target_ = pile;
            goal_ = pile->transform().position();
            return;
        }
        // Packs are taken only when the window is empty, so that they can be put down there.
        if (DriveThruOpen() && cast_.station->pickupArea && cast_.station->pickupArea->HasProducts() &&
            cast_.lane->productDropArea && cast_.lane->productDropArea->GetCount() == 0) {
            task_ = Task::TakePacks;
            target_ = cast_.station->pickupArea;
            goal_ = InFront(*cast_.station->pickupArea);
            return;
        }
        const std::int32_t balance = currency ? currency->GetCurrency() : 0;
        // The cheapest spot that the balance covers in full; those out of reach are left to the
        // reserve below.
        EntityUnlocker* spot = nullptr;
        for (const auto& ref : cast_.spots)
            if (EntityUnlocker* s = ref.Get(); s && s->gameObject().activeInHierarchy() && !s->IsPaid() &&
                                               s->GetRemainingPrice() <= balance &&
                                               (!spot || s->GetRemainingPrice() < spot->GetRemainingPrice()))
                spot = s;
        // Done ends a Pay task as soon as the balance is 0, so one must not start without money.
        if (spot && balance > 0) {
            task_ = Task::Pay;
            target_ = spot;
            goal_ = spot->transform().position();
            return;
        }
        // Staff and upgrades with what is left after saving for the cheapest spot still to pay, so the shop
        // keeps opening its tables: stand in the office and press the card's button.
        std::int32_t reserve = 0;
        for (const auto& ref : cast_.spots)
            if (EntityUnlocker* s = ref.Get(); s && s->gameObject().activeInHierarchy() && !s->IsPaid() &&
                                               (reserve == 0 || s->GetRemainingPrice() < reserve))
                reserve = s->GetRemainingPrice();
        // With a balance of 150 and the cheapest open spot at 200 the budget is max(0, 150 - 200)
        // = 0; with all spots paid, reserve stays 0 and the budget is 150. The assignment also
        // clears the previous errand when none is found.
        if ((errand_ = ChooseOfficeErrand(scene, std::max(0, balance - reserve)))) {
            task_ = Task::Shop;
            target_ = errand_->office;
            goal_ = errand_->goal;
            return;
        }
    }
    CoffeeDispenserMachine* machine = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& ref : cast_.machines) {
        CoffeeDispenserMachine* m = ref.Get();
        if (!m) continue;
        // Lowest score wins, and one cup outweighs 15 units of distance: 2 cups at 10 away score
        // -6 + 2 = -4, no cups at 1 away score 0.2.
        const float score =
            -static_cast<float>(CupsAt(*m)) * 3.0f + Flat(at, m->transform().position()) * 0.2f;
        if (score < bestScore) bestScore = score, machine = m;
    }
    if (machine) {
        task_ = Task::Fetch;
        target_ = machine;
        goal_ = Offset(*machine, {0.0f, 0.0f, 1.4f});
    }
}

// Besides its own goal, each task has an age limit, so one that cannot be completed is dropped and
// Choose runs again. A target that is gone or inactive ends the task too, and that check must
// precede the casts below.
bool Autopilot::Done(Velmora::Scene& scene) const {
    const double age = scene.time.time - taskStarted_;
    const ProductCollector* collector = cast_.collector.Get();
    const Velmora::Component* target = target_.Get();
    if (!collector) return true;
    if (!target || !target->gameObject().activeInHierarchy()) return true;
    switch (task_) {
    case Task::None:
        return true;
    case Task::Fetch:
        // A partly filled load is accepted once the machine has been empty for more than 1.2 while
        // the player stood there; with no cups in hand the wait goes on to the age limit.
        return collector->IsMaxed() || age > 25.0 ||
               (idleSince_ >= 0.0 && collector->IsCarryingProducts() && scene.time.time - idleSince_ > 1.2);
    case Task::Serve:
        return !collector->IsCarryingProducts() || age > 20.0;
    case Task::Collect:
        return static_cast<const MoneyZone*>(target)->GetMoneyAmount() == 0 || age > 12.0;
    case Task::Pack:
        return !collector->IsCarryingProducts() || age > 20.0 ||
               static_cast<const ProductDropArea*>(target)->GetCount() >= 6;
    case Task::TakePacks:
        return collector->IsCarryingProducts() ||
               !static_cast<const ProductPickupArea*>(target)->HasProducts() || age > 15.0;
    case Task::Deliver:
        return !collector->IsCarryingProducts() || age > 20.0;
    case Task::Shop:
        // A change in OfficeLevels since the errand was chosen is the sign that the purchase went
        // through.
        return !errand_ || OfficeLevels(scene) != errand_->levelsBefore || age > 15.0;
    case Task::Pay: {
        const auto* currency = cast_.currency.Get();
        return static_cast<const EntityUnlocker*>(target)->IsPaid() || !currency ||
               currency->GetCurrency() <= 0 || age > 12.0;
    }
    }
    return true;
}

void Autopilot::Steer(Velmora::Scene& scene, glm::vec3 from) {
    const double now = scene.time.time;
    if (pathAt_ < 0.0 || now - pathAt_ >= kReplan) {
        pathAt_ = now;
        Velmora::NavMeshPath path;
        corners_.clear();
        if (scene.System<Velmora::NavMesh>().CalculatePath(from, goal_, Velmora::NavMesh::AllAreas, path))
            corners_ = path.corners;
        // Without a path the player heads straight for the goal. With one, the last corner is
        // replaced so the walk ends on goal_ itself.
        if (corners_.empty())
            corners_ = {goal_};
        else
            corners_.back() = goal_;
    }
    // corners_[0] is where the mesh puts the start; the player may stand just off it, near an obstacle.
    glm::vec3 next = goal_;
    // Corners within 0.25 count as reached and are passed over; if none is left, next remains
    // goal_.
    for (std::size_t i = 1; i < corners_.size(); ++i)
        if (Flat(corners_[i], from) > 0.25f) {
            next = corners_[i];
            break;
        }
    // Stuck against something: sidestep for a moment.
    if (Flat(from, lastPosition_) > 0.05f) {
        lastPosition_ = from;
        lastMoved_ = now;
    } else if (now - lastMoved_ > 0.8) {
        // Swapping x and z with one sign flipped gives a step at right angles: d = (1, 0, 0)
        // becomes (0, 0, 1), or its opposite in every other second. The sidestep starts after 0.8
        // without progress, and at 1.6 the timer restarts so the direct way is tried again.
        const glm::vec3 d = next - from;
        next = from + glm::vec3(-d.z, 0.0f, d.x) * (std::fmod(now, 2.0) < 1.0 ? 1.0f : -1.0f);
        if (now - lastMoved_ > 1.6) lastMoved_ = now;
    }
    const Velmora::Camera* camera = Velmora::Camera::Main(scene);
    if (!camera) return;
    // The stick moves the player along the camera's right and flattened forward: solve for the stick.
    glm::vec3 r = camera->transform().right(), f = camera->transform().forward();
    const glm::vec2 right(r.x, r.z), forward(f.x, f.z);
    glm::vec2 want(next.x - from.x, next.z - from.z);
    const float len = glm::length(want);
    if (len < 1e-4f) return;
    want /= len;
    // Solves want = right * stick.x + forward * stick.y by Cramer's rule. With right (1, 0),
    // forward (0, -1) and want (0, -1), det is -1 and the stick is (0, 1). A det near 0 means the
    // two axes are parallel or vanish on the ground, and there is no solution.
    const float det = right.x * forward.y - right.y * forward.x;
    if (std::abs(det) < 1e-6f) return;
    glm::vec2 stick((want.x * forward.y - want.y * forward.x) / det,
                    (right.x * want.y - right.y * want.x) / det);
    stick /= std::max(glm::length(stick), 1e-6f);
    // Slow down on the last stretch so the player stops inside small zones.
    const float remaining = Flat(goal_, from);
    // At 0.4 from the goal the stick is scaled to 0.5.
    if (remaining < 0.8f) stick *= std::max(0.35f, remaining / 0.8f);
    Press(scene, stick);
}

void Autopilot::Step(Velmora::Scene& scene) {
    // The search runs once per scene; objects that appear later are not in the cast.
    if (&scene != scene_) {
        scene_ = &scene;
        task_ = Task::None;
        pressed_ = false;
        cast_ = {};
        cast_.player = scene.FindObjectOfType<PlayerController>();
        cast_.collector = cast_.player ? cast_.player->GetComponent<ProductCollector>() : nullptr;
        cast_.currency = scene.FindObjectOfType<Velmora::Currency::CurrencyManager>();
        cast_.gameplay = scene.FindObjectOfType<Velmora::Managers::GameplayManager>();
        cast_.shop = scene.FindObjectOfType<Shop>();
        cast_.joystick = scene.FindObjectOfType<FreeJoystick>(true);
        for (auto* m : scene.FindObjectsOfType<CoffeeDispenserMachine>(true))
            cast_.machines.emplace_back(m);
        for (auto* z : scene.FindObjectsOfType<MoneyZone>(true))
            cast_.piles.emplace_back(z);
        for (auto* u : scene.FindObjectsOfType<EntityUnlocker>(true))
            cast_.spots.emplace_back(u);
        cast_.station = scene.FindObjectOfType<DriveThruStation>(true);
        cast_.lane = scene.FindObjectOfType<DriveThru>(true);
        cast_.welcome = scene.FindObjectOfType<WelcomeBack>(true);
    }
    auto* controller = cast_.player.Get();
    if (!controller) return;
    const auto* gameplay = cast_.gameplay.Get();
    if (gameplay && !gameplay->IsGameRunning() && scene.time.frameCount < 1) return; // let the scene start
    // A person takes what the shop earned while they were away before playing on.
    if (WelcomeBack* offer = cast_.welcome.Get(); offer && offer->IsOffering()) {
        if (Velmora::Button* collect = offer->collectButton.Get()) collect->Click();
        return;
    }
    // While the tutorial shows a far marker the joystick is hidden, which let go of the finger: wait.
    if (const FreeJoystick* joystick = cast_.joystick.Get();
        joystick && !joystick->gameObject().activeInHierarchy()) {
        // Makes the next Press send a new PointerDown instead of moving a finger that is no longer
        // down.
        pressed_ = false;
        return;
    }
    // The shop opens at the first touch. A restored player may already stand where the first task wants them,
    // and arriving lifts the finger: touch first, so the game runs before any task is taken up.
    if (gameplay && !gameplay->IsGameRunning()) {
        Press(scene, glm::vec2(0.0f));
        return;
    }
    // A task chosen here is acted on in the same Step.
    if (Done(scene)) Choose(scene);
    if (task_ == Task::None) {
        Lift(scene);
        return;
    }
    const glm::vec3 at = controller->transform().position();
    if (!arrived_ && Flat(at, goal_) <= kArrive) arrived_ = true;
    if (arrived_ && Flat(at, goal_) > 1.2f) arrived_ = false; // pushed away
    if (arrived_) {
        Lift(scene);
        // Clicks on every Step while standing there, until Done sees the levels change or gives
        // up.
        if (task_ == Task::Shop && errand_ && errand_->button)
            errand_->button->Click(); // once the panel shows
        if (task_ == Task::Fetch) {
            const auto* m = static_cast<const CoffeeDispenserMachine*>(target_.Get());
            if (m && CupsAt(*m) == 0) {
                // Keeps the moment the machine was first seen empty; a new cup resets it, so Done
                // measures one unbroken wait.
                if (idleSince_ < 0.0) idleSince_ = scene.time.time;
            } else {
                idleSince_ = -1.0;
            }
        }
        return;
    }
    Steer(scene, at);
}
