/*
 * Times the physics step and character movement on three scenes built in code: drifting triggers
 * over static zones, many still nested colliders with a few movers, and controllers in a walled
 * room. The first two call the world's fixed step directly, without running scene frames, and take
 * ten untimed steps first so that the initial work is not measured. The third times only the
 * controllers' own moves. Random positions come from the scene's generator.
 */
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace Velmora;

namespace {

// Counts callbacks so that dispatch is part of the cost.
struct Counter final : Component {
    // Points at a total shared by all counters of a scene. It must be set before the first step,
    // since the handlers write through it unchecked, and the total must outlive the steps.
    int* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
    void OnTriggerStay(Collider&) override { ++*count; }
    void OnTriggerExit(Collider&) override { ++*count; }
};

// 500 dynamic trigger bodies drifting across a 10 x 5 grid of static zones.
void BM_FixedStep500TriggerBodies50Zones(benchmark::State& state) {
    Scene scene;
    int callbacks = 0;
    for (int i = 0; i < 50; ++i) {
        GameObject& zone = scene.CreateObject("zone");
        // Ten zones to a row, 6 units apart: zone 23 stands at x 18, z 12. At 3 units wide they
        // leave gaps of 3, so drifting bodies keep entering and leaving.
        zone.transform().SetPosition({(i % 10) * 6.0f, 0, (i / 10) * 6.0f});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({3, 2, 3});
        zone.AddComponent<Counter>().count = &callbacks;
    }
    std::vector<Transform*> bodies;
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 500; ++i) {
        GameObject& go = scene.CreateObject("body");
        // The range reaches a little past the outermost zones, which end at x 55.5 and z 25.5.
        // starts and bodies share their index, which the reset below relies on.
        starts.push_back({scene.random.Range(0.0f, 57.0f), 0, scene.random.Range(0.0f, 27.0f)});
        bodies.push_back(&go.transform());
        go.transform().SetPosition(starts.back());
        auto& sphere = go.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(0.3f);
        auto& rb = go.AddComponent<Rigidbody>();
        // Without gravity or vertical velocity the bodies stay at height 0, level with the zones.
        rb.useGravity = false;
        rb.SetVelocity({scene.random.Range(-2.0f, 2.0f), 0, scene.random.Range(-2.0f, 2.0f)});
        go.AddComponent<Counter>().count = &callbacks;
    }
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    for (int i = 0; i < 10; ++i)
        world.FixedStep(scene);
    int steps = 0;
    for (auto _ : state) {
        world.FixedStep(scene);
        if (++steps % 200 == 0) {
            // Keep the crowd over the zones.
            state.PauseTiming();
            // Only positions go back; the velocities are left alone, so the bodies drift on from
            // their starting places.
            for (std::size_t i = 0; i < bodies.size(); ++i)
                bodies[i]->SetPosition(starts[i]);
            state.ResumeTiming();
        }
    }
    state.counters["triggerPairs"] = static_cast<double>(world.triggerPairCount());
    state.counters["callbacksPerStep"] =
        benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FixedStep500TriggerBodies50Zones)->Unit(benchmark::kMicrosecond);

// The shop's pattern: many still colliders two levels under moved parents (tables, counters, piles), a few
// walkers that move every step. The step's cost is mostly finding what moved.
void BM_FixedStep1000NestedStaticsSixWalkers(benchmark::State& state) {
    Scene scene;
    // 100 groups with one table of 10 items each make 1,000 box colliders. Groups and tables have
    // none themselves; they only give the items a parent chain to resolve.
    for (int g = 0; g < 100; ++g) {
        GameObject& group = scene.CreateObject("group");
        group.transform().SetPosition({(g % 10) * 4.0f, 0, (g / 10) * 4.0f});
        // Turns of 0 to 75 degrees, so that many items have a rotated world pose.
        group.transform().SetEulerAngles({0, 15.0f * static_cast<float>(g % 6), 0});
        GameObject& table = scene.CreateObject("table", &group.transform());
        table.transform().SetLocalPosition({0.5f, 0, 0});
        for (int i = 0; i < 10; ++i) {
            GameObject& item = scene.CreateObject("item", &table.transform());
            // Items sit 0.3 apart and are 0.2 wide, which leaves 0.1 between neighbours on a
            // table.
            item.transform().SetLocalPosition({0.3f * static_cast<float>(i), 0.8f, 0});
            item.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        }
    }
    std::vector<Transform*> walkers;
    for (int i = 0; i < 6; ++i) {
        GameObject& w = scene.CreateObject("walker");
        // Walkers have no Rigidbody: the loop below moves them by writing their transforms.
        w.AddComponent<CapsuleCollider>().SetIsTrigger(true);
        walkers.push_back(&w.transform());
    }
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    for (int i = 0; i < 10; ++i)
        world.FixedStep(scene);
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 50.0f;
        // Each walker keeps its own lane and advances 0.02 units a step: walker 2 starts near x 10
        // on z 4, and goes back to x 0 on reaching 40. The moves come before the step, so that it
        // has six changed transforms to find.
        for (std::size_t i = 0; i < walkers.size(); ++i)
            walkers[i]->SetPosition({std::fmod(t + static_cast<float>(i) * 5.0f, 40.0f), 1.0f, 2.0f * i});
        world.FixedStep(scene);
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
}
BENCHMARK(BM_FixedStep1000NestedStaticsSixWalkers)->Unit(benchmark::kMicrosecond);

// 200 controllers each moving once per frame in a walled room with pillars.
void BM_CharacterControllerMoves200(benchmark::State& state) {
    Scene scene;
    auto wall = [&](glm::vec3 position, glm::vec3 size) {
        GameObject& go = scene.CreateObject("wall");
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>().SetSize(size);
    };
    // The floor is 1 thick and centred at -0.5, which puts its top at height 0. The walls have
    // their inner faces at 29.5.
    wall({0, -0.5f, 0}, {60, 1, 60});
    wall({30, 1, 0}, {1, 3, 60});
    wall({-30, 1, 0}, {1, 3, 60});
    wall({0, 1, 30}, {60, 3, 1});
    wall({0, 1, -30}, {60, 3, 1});
    for (int i = 0; i < 40; ++i)
        wall({scene.random.Range(-25.0f, 25.0f), 1, scene.random.Range(-25.0f, 25.0f)}, {1, 3, 1});
    std::vector<CharacterController*> controllers;
    std::vector<glm::vec3> headings;
    for (int i = 0; i < 200; ++i) {
        GameObject& go = scene.CreateObject("agent");
        go.transform().SetPosition(
            {scene.random.Range(-28.0f, 28.0f), 0.1f, scene.random.Range(-28.0f, 28.0f)});
        auto& cc = go.AddComponent<CharacterController>();
        cc.radius = 0.3f;
        cc.height = 1.8f;
        // Half the height of 1.8, so that the object's origin is at the controller's feet.
        cc.SetCenter({0, 0.9f, 0});
        controllers.push_back(&cc);
        // A point inside the circle, not on it, so speeds vary from 0 to 5 units a second as well
        // as directions.
        const glm::vec2 d = scene.random.InsideUnitCircle();
        headings.push_back(glm::vec3(d.x, 0, d.y) * 5.0f);
    }
    // One whole frame before the timing, so that the scene's first-frame work is not measured.
    scene.Frame(1.0f / 60.0f);
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < controllers.size(); ++i) {
            // Move takes a displacement, hence the factor dt, and returns flags for what was
            // touched. The downward 2 units a second press the controller to the floor. A touch at
            // the sides turns the heading round, so controllers keep moving instead of pushing at
            // a wall.
            if (controllers[i]->Move((headings[i] + glm::vec3(0, -2, 0)) * dt) & CharacterController::Sides)
                headings[i] = -headings[i];
        }
    }
}
BENCHMARK(BM_CharacterControllerMoves200)->Unit(benchmark::kMicrosecond);

} // namespace
