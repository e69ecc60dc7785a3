/*
 * Compares the cost of a frame in an empty scene, with 10,000 components that request no hook, and
 * with 10,000 that request Update. FillScene gives each component an object of its own and runs
 * one frame before timing starts.
 */
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

using namespace Velmora;

namespace {

// Asks for no per-frame hook: the frame loop should never visit it.
class Idle : public Component {};

class Ticking : public Component {
public:
    Ticking() { RequestHooks(HookUpdate); }

protected:
    // The compiler must assume this touches memory, so the otherwise empty update isn't optimised
    // away.
    void Update() override { benchmark::ClobberMemory(); }
};

template <class C> void FillScene(Scene& scene, int count) {
    for (int i = 0; i < count; ++i)
        scene.CreateObject("o").AddComponent<C>();
    scene.Frame(1.0f / 60.0f); // Start runs once, outside the measurement
}

void BM_EmptyFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        scene.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameIdleComponents(benchmark::State& state) {
    Scene scene;
    FillScene<Idle>(scene, static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Frame(1.0f / 60.0f);
    state.counters["components"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10'000);

void BM_FrameUpdatingComponents(benchmark::State& state) {
    Scene scene;
    FillScene<Ticking>(scene, static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Frame(1.0f / 60.0f);
    // Each component counts as one item per frame, so the rate is in component updates.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10'000);

} // namespace
