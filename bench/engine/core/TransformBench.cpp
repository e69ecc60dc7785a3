#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace Velmora;

namespace {

// 1,000 leaves, each at the end of its own chain of `depth` parents turned and scaled a little.
std::vector<Transform*> Chains(Scene& scene, int depth) {
    std::vector<Transform*> leaves;
    for (int i = 0; i < 1000; ++i) {
        Transform* parent = nullptr;
        for (int d = 0; d < depth; ++d) {
            GameObject& o = scene.CreateObject("link", parent);
            o.transform().SetLocalPosition({1.0f, 0.5f, static_cast<float>(i % 7)});
            o.transform().SetLocalRotation(
                glm::angleAxis(0.1f * static_cast<float>(d + 1), glm::vec3(0, 1, 0)));
            o.transform().SetLocalScale(glm::vec3(1.01f));
            parent = &o.transform();
        }
        leaves.push_back(parent);
    }
    return leaves;
}

// Reading world position and rotation of still objects: what the physics sync asks of every collider.
void BM_NestedWorldPoseRead(benchmark::State& state) {
    Scene scene;
    const std::vector<Transform*> leaves = Chains(scene, static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (Transform* t : leaves) {
            benchmark::DoNotOptimize(t->position());
            benchmark::DoNotOptimize(t->rotation());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(leaves.size()));
}
BENCHMARK(BM_NestedWorldPoseRead)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

// Each leaf moved in world space and read back: a walker written by navigation, then read by physics.
void BM_NestedWorldPoseWriteRead(benchmark::State& state) {
    Scene scene;
    const std::vector<Transform*> leaves = Chains(scene, static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        for (Transform* t : leaves) {
            t->SetPosition({x, 0.0f, 1.0f});
            benchmark::DoNotOptimize(t->position());
            benchmark::DoNotOptimize(t->rotation());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(leaves.size()));
}
BENCHMARK(BM_NestedWorldPoseWriteRead)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

} // namespace
