#include "engine/core/Scene.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

#include <benchmark/benchmark.h>

using namespace Velmora;

namespace {

// 10,000 concurrent move tweens (endless yoyo so they never run out), one frame per iteration.
void BM_TenThousandMoveTweensOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool parented = state.range(1) != 0;
    Scene scene;
    GameObject& holder = scene.CreateObject("holder");
    for (int i = 0; i < count; ++i) {
        GameObject& o = scene.CreateObject("item", parented ? &holder.transform() : nullptr);
        Tweens::Move(o.transform(), glm::vec3(static_cast<float>(i), 1.0f, 2.0f), 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    scene.Frame(1.0f / 60.0f);
    for (auto _ : state)
        scene.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TenThousandMoveTweensOneFrame)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

// The same frame with the tweens inside two-step sequences (a jump, then a scale).
void BM_TenThousandSequencesOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    for (int i = 0; i < count; ++i) {
        GameObject& o = scene.CreateObject("item");
        Tweens::CreateSequence(scene)
            .Append(Tweens::Jump(o.transform(), glm::vec3(1.0f), 1.0f, 1, 0.5f))
            .Append(Tweens::Scale(o.transform(), 0.0f, 0.5f))
            .SetLoops(-1, LoopType::Yoyo);
    }
    scene.Frame(1.0f / 60.0f);
    for (auto _ : state)
        scene.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TenThousandSequencesOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and finishing a short move each frame: the churn of the shop's item motions.
void BM_CreateAndCompleteByTarget(benchmark::State& state) {
    Scene scene;
    std::vector<Transform*> items;
    for (int i = 0; i < 1000; ++i)
        items.push_back(&scene.CreateObject("item").transform());
    std::size_t next = 0;
    for (auto _ : state) {
        Transform& t = *items[next++ % items.size()];
        Tweens::CompleteTweensOf(t);
        Tweens::LocalMove(t, glm::vec3(1.0f), 0.5f);
        if (next % 100 == 0) scene.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CreateAndCompleteByTarget);

// The frame of the first benchmark without its tweens, to tell the tweens' share from the scene's.
void BM_TenThousandObjectsNoTweensOneFrame(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 10000; ++i)
        scene.CreateObject("item");
    scene.System<TweenManager>();
    for (auto _ : state)
        scene.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_TenThousandObjectsNoTweensOneFrame)->Unit(benchmark::kMicrosecond);

// An empty frame with an idle tween manager (the cost a scene pays for having tweens at all).
void BM_EmptyFrameWithTweenManager(benchmark::State& state) {
    Scene scene;
    scene.System<TweenManager>();
    for (auto _ : state)
        scene.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrameWithTweenManager);

} // namespace
