// One crowd step of N agents: our own crowd (on JobSystem::Shared(), one thread per usable core) against
// Detour's dtCrowd through a one-line forwarder, with the same settings, on one fixed layout: the same mesh,
// the same starts and goals (the first N of one seeded list), only the agent count grows.
//
// Each run plans every path first (dtCrowd plans eight a step, so that takes it a while), then times 120
// steps of 1/60 s. Report the min over the repetitions: other work on the machine only ever adds time.
//   build/release/bench/engine/navigation/engine_navigation_crowd_bench
//   taskset -c 0,1 build/release/bench/engine/navigation/engine_navigation_crowd_bench

#include "engine/core/JobSystem.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/detail/NavMeshImpl.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <recastnavigation/DetourCommon.h>
#include <vector>

namespace Velmora {
namespace {

constexpr float kSide = 60.0f;
constexpr int kMaxAgents = 2000;
constexpr int kSteps = 120;

// A 60 x 60 m floor with 49 tables on a grid, baked once.
struct Layout {
    std::unique_ptr<Scene> scene;
    dtNavMesh* mesh = nullptr;
    std::vector<glm::vec3> starts, goals;
};

const Layout& TheLayout() {
    static const Layout layout = [] {
        Layout l;
        l.scene = std::make_unique<Scene>(nullptr, "CrowdBench", 7);
        auto box = [&](glm::vec3 at, glm::vec3 size, NavMeshSourceKind kind) {
            GameObject& go = l.scene->CreateObject("Box");
            go.transform().SetPosition(at);
            auto& s = go.AddComponent<NavMeshSource>();
            s.kind = kind;
            s.size = size;
        };
        box({0, -0.05f, 0}, {kSide, 0.1f, kSide}, NavMeshSourceKind::Walkable);
        for (int i = 0; i < 49; ++i)
            box({-24.0f + 8.0f * static_cast<float>(i % 7), 0.5f, -24.0f + 8.0f * static_cast<float>(i / 7)},
                {1.6f, 1.0f, 1.6f}, NavMeshSourceKind::Obstacle);
        NavMesh& nav = l.scene->System<NavMesh>();
        nav.Bake();
        l.mesh = nav.impl().mesh;
        Random& r = l.scene->random;
        const float h = kSide * 0.5f - 1.5f;
        for (int i = 0; i < kMaxAgents; ++i) {
            l.starts.push_back({r.Range(-h, h), 0.0f, r.Range(-h, h)});
            l.goals.push_back({r.Range(-h, h), 0.0f, r.Range(-h, h)});
        }
        return l;
    }();
    return layout;
}

// avoidance: 0 none, 1 low, 2 medium (ObstacleAvoidanceType without its "none").
dtCrowdAgentParams ShopAgent(int avoidance) {
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 4.0f;
    p.pathOptimizationRange = p.radius * 15.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::max(0, avoidance - 1));
    return p;
}

void BM_CrowdStep(benchmark::State& state, CrowdKind kind) {
    const int n = static_cast<int>(state.range(0));
    const int avoidance = static_cast<int>(state.range(1));
    const Layout& layout = TheLayout();
    auto crowd = NavDetail::MakeCrowd(kind, n, 0.5f, layout.mesh, nullptr);
    if (!crowd) {
        state.SkipWithError("no crowd");
        return;
    }
    for (int i = 0; i < NavDetail::kAvoidanceQualities; ++i)
        crowd->SetAvoidanceParams(i, NavDetail::AvoidanceQuality(crowd->AvoidanceParams(0), i));
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(layout.mesh, 512);
    const dtQueryFilter filter;
    const float extents[3] = {1.0f, 2.0f, 1.0f};
    const dtCrowdAgentParams params = ShopAgent(avoidance);
    for (int i = 0; i < n; ++i) {
        const int idx = crowd->AddAgent(&layout.starts[static_cast<std::size_t>(i)].x, params);
        dtPolyRef ref = 0;
        float goal[3];
        query->findNearestPoly(&layout.goals[static_cast<std::size_t>(i)].x, extents, &filter, &ref, goal);
        if (idx >= 0 && ref) crowd->RequestMoveTarget(idx, ref, goal);
    }
    dtFreeNavMeshQuery(query);
    auto planned = [&] {
        for (int i = 0; i < n; ++i)
            if (const unsigned char s = crowd->Agent(i).targetState;
                s != DT_CROWDAGENT_TARGET_VALID && s != DT_CROWDAGENT_TARGET_FAILED)
                return false;
        return true;
    };
    int planning = 0;
    for (; planning < 4000 && !planned(); ++planning)
        crowd->Update(1.0f / 60.0f);
    for (auto _ : state)
        crowd->Update(1.0f / 60.0f);
    int walking = 0, neighbours = 0;
    for (int i = 0; i < n; ++i) {
        walking += dtVlenSqr(crowd->Agent(i).vel) > 0.01f ? 1 : 0;
        neighbours += crowd->Agent(i).nneis;
    }
    state.counters["nproc"] = Velmora::JobSystem::UsableCores();
    state.counters["threads"] = kind == CrowdKind::Own ? JobSystem::Shared().threadCount() : 1;
    state.counters["planSteps"] = planning;
    state.counters["walking"] = walking;
    // The layout stays, so more agents stand closer: each avoids more others (at most six).
    state.counters["neighbours/agent"] = static_cast<double>(neighbours) / n;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"agents", "avoidance"});
    for (int avoidance : {0, 1, 2})
        for (int n : {250, 500, 1000, 2000})
            b->Args({n, avoidance});
    b->Iterations(kSteps)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min",
                         [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK_CAPTURE(BM_CrowdStep, own, CrowdKind::Own)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CrowdStep, detour, CrowdKind::Detour)->Apply(Sizes);

} // namespace
} // namespace Velmora
