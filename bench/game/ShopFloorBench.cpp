/*
 * Times a frame of a crowded shop floor where cups are made, carried and dropped, with no platform
 * behind the scene. ShopFloor builds everything in its constructor: trigger zones for machines and
 * counters, and staff who each get a collector, a placer and a Shuttle. Shuttle only moves its
 * object back and forth; pick-ups and drops are left to the other components. The benchmark steps
 * the scene and then adds up where the cups ended.
 */
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "framework/Managers/GameplayManager.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductCollector.h"
#include "game/products/ProductPlacer.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/stations/ProductDropArea.h"
#include "game/workers/Worker.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace {

using Velmora::GameObject;
using Velmora::Scene;
using Velmora::Transform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMachines = 100, kCounters = 100, kWorkers = 50;

class BenchWorker final : public Worker {
public:
    void SetSpeed(float) override {}
};

// Walks straight between a machine and a counter, dwelling at each long enough for several pick-ups or drops.
class Shuttle final : public Velmora::Component {
public:
    glm::vec3 machine{0.0f}, counter{0.0f};
    float speed = 3.5f, dwell = 2.0f;

    Shuttle() { RequestHooks(Velmora::HookUpdate); }

protected:
    // Moves at most speed times deltaTime, 3.5 / 60 or about 0.058 units a frame at the defaults.
    // A target within one step is snapped to, which prevents overshooting and also keeps normalize
    // away from a zero vector.
    void Update() override {
        const glm::vec3 target = toCounter_ ? counter : machine;
        glm::vec3 p = transform().position();
        const glm::vec3 d = target - p;
        const float step = speed * time().deltaTime;
        if (glm::length(d) > step) {
            transform().SetPosition(p + glm::normalize(d) * step);
            return;
        }
        transform().SetPosition(target);
        // Only frames spent at the target add to the wait, the arrival frame included. Two seconds
        // at 60 frames a second are about 120 frames before the direction flips.
        if ((waited_ += time().deltaTime) < dwell) return;
        waited_ = 0.0f;
        toCounter_ = !toCounter_;
    }

private:
    bool toCounter_ = false;
    float waited_ = 0.0f;
};

GameObject& Zone(Scene& scene, const std::string& name, glm::vec3 at) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(at);
    auto& box = go.AddComponent<Velmora::BoxCollider>();
    box.SetSize({2.0f, 2.0f, 2.0f});
    box.SetIsTrigger(true);
    return go;
}

// Slot positions are local to the holder, so the row follows its station: a count of 3 gives x =
// 0, 0.3 and 0.6 at height 1.
Transform& Slots(Scene& scene, Transform& parent, int count) {
    Transform& holder = scene.CreateObject("Slots", &parent).transform();
    holder.SetLocalPosition({});
    for (int i = 0; i < count; ++i)
        scene.CreateObject("Slot", &holder).transform().SetLocalPosition({0.3f * float(i), 1.0f, 0.0f});
    return holder;
}

// 100 machines in a row, 100 counters in a row 30 units away, 50 staff shuttling between them.
struct ShopFloor {
    // First member, so it is destroyed last; the lists below hold plain pointers to components
    // living in it.
    Scene scene{nullptr, "ShopFloorBench", 7};
    std::vector<CoffeeDispenserMachine*> machines;
    std::vector<ProductDropArea*> counters;
    std::vector<ProductCollector*> stacks;

    ShopFloor() {
        // Held until the constructor returns, so it spans each AddComponent, the field assignments
        // after it and StartGame.
        auto build = scene.DeferAwake();
        auto& gameplay = scene.CreateObject("Managers").AddComponent<Velmora::Managers::GameplayManager>();
        const Velmora::Prefab cup = [](Scene& s) -> GameObject& {
            GameObject& go = s.CreateObject("Cup");
            go.AddComponent<BaseProduct>().height = 0.2f;
            return go;
        };
        for (int i = 0; i < kMachines; ++i) {
            GameObject& go = Zone(scene, "Machine", {4.0f * float(i), 0.0f, 0.0f});
            auto& m = go.AddComponent<CoffeeDispenserMachine>();
            m.productPrefab = cup;
            m.productWaitPoint = &scene.CreateObject("Wait", &go.transform()).transform();
            m.productPositionsHolder = &Slots(scene, go.transform(), 2);
            machines.push_back(&m);
        }
        for (int i = 0; i < kCounters; ++i) {
            GameObject& go = Zone(scene, "Counter", {4.0f * float(i), 0.0f, 30.0f});
            auto& c = go.AddComponent<ProductDropArea>();
            c.positionsHolder = &Slots(scene, go.transform(), 3);
            counters.push_back(&c);
        }
        for (int i = 0; i < kWorkers; ++i) {
            GameObject& go = scene.CreateObject("Staff");
            go.transform().SetPosition({8.0f * float(i), 0.0f, 15.0f});
            go.AddComponent<Velmora::CharacterController>().radius = 0.25f;
            auto& stack = go.AddComponent<ProductCollector>();
            stack.productHolder = &scene.CreateObject("Holder", &go.transform()).transform();
            stack.speed = 5.0f; // a pick-up every 0.2 s, so the stacks fill during the dwell
            go.AddComponent<ProductPlacer>().speed = 5.0f;
            go.AddComponent<BenchWorker>();
            auto& shuttle = go.AddComponent<Shuttle>();
            // Worker i gets machine 2i, straight ahead of its start, and counter 7i + 3 modulo
            // 100. As 7 and 100 share no factor, the 50 staff go to 50 different counters: worker
            // 14 walks between machine 28 and counter 1, a long diagonal.
            shuttle.machine = {4.0f * float((i * 2) % kMachines), 0.0f, 0.0f};
            shuttle.counter = {4.0f * float((i * 7 + 3) % kCounters), 0.0f, 30.0f};
            stacks.push_back(&stack);
        }
        gameplay.StartGame();
    }
};

// One frame of the busy floor; 3600 iterations are 60 simulated seconds.
void BM_ShopFloorFrame(benchmark::State& state) {
    ShopFloor floor;
    for (auto _ : state)
        floor.scene.Frame(kFrame);
    std::size_t onCounters = 0, carried = 0, waiting = 0;
    for (auto* c : floor.counters)
        onCounters += static_cast<std::size_t>(c->GetCount());
    for (auto* s : floor.stacks)
        carried += static_cast<std::size_t>(s->GetCollectedCount());
    for (auto* m : floor.machines)
        waiting += m->products.size();
    state.counters["cups_on_counters"] = double(onCounters);
    state.counters["cups_carried"] = double(carried);
    state.counters["cups_in_machines"] = double(waiting);
    state.counters["objects"] = double(floor.scene.allObjects().size());
}
// The count is fixed because the floor changes as it runs: it starts without cups, so a different
// number of frames would measure a different mix of work.
BENCHMARK(BM_ShopFloorFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

} // namespace
