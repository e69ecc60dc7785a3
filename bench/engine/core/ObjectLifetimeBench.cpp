#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

using namespace Velmora;

namespace {

class Payload : public Component {};

// One batch: create the objects (with one component each), destroy them all, and let the frame end remove
// them.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
    Scene scene;
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        objects.clear();
        for (int i = 0; i < state.range(0); ++i) {
            GameObject& go = scene.CreateObject("o");
            go.AddComponent<Payload>();
            objects.push_back(&go);
        }
        for (GameObject* go : objects)
            scene.Destroy(*go);
        scene.Frame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(1'000)->Arg(4'000);

} // namespace
