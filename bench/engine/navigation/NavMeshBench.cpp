/*
 * Builds seeded shop floors, bakes navigation meshes over them and times four kinds of work on the
 * result: path queries, frames of walking agents, the rebuild of a few tiles, and a whole bake.
 * Boxes go into the scene first, then the bake reads them, and only after that can points be
 * sampled or paths asked for. The seed is fixed, so repeated runs with the same arguments get the
 * same layout. Setup and resets stay outside the measured time.
 */
#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace Velmora {
namespace {

NavMeshSource& AddBox(Scene& scene, glm::vec3 center, glm::vec3 size, NavMeshSourceKind kind,
                      bool active = true) {
    GameObject& go = scene.CreateObject("Box", nullptr, active);
    go.transform().SetPosition(center);
    auto& s = go.AddComponent<NavMeshSource>();
    s.kind = kind;
    s.size = size;
    return s;
}

// A shop floor of side x side units with `obstacles` tables and counters spread over it (seeded).
std::unique_ptr<Scene> Shop(float side, int obstacles, int tileSize = NavMeshBuildSettings{}.tileSize) {
    // The fixed seed 7 makes the obstacle positions below repeat from run to run.
    auto scene = std::make_unique<Scene>(nullptr, "Bench", 7);
    // Has to be set before Bake, which cuts the mesh into tiles of this size.
    scene->System<NavMesh>().settings.tileSize = tileSize;
    AddBox(*scene, {0, -0.05f, 0}, {side, 0.1f, side}, NavMeshSourceKind::Walkable);
    Random& r = scene->random;
    // Keeps obstacle centres 3 units inside the edge: a side of 40 gives -17 to 17, so the 3-unit
    // counters still end on the floor.
    const float half = side * 0.5f - 3.0f;
    for (int i = 0; i < obstacles; ++i) {
        const glm::vec3 at{r.Range(-half, half), 0.5f, r.Range(-half, half)};
        // One box in three is a long counter, the others square tables: 30 obstacles make 10
        // counters and 20 tables.
        const glm::vec3 size = i % 3 == 0 ? glm::vec3(3.0f, 1.0f, 0.8f) : glm::vec3(1.2f, 1.0f, 1.2f);
        AddBox(*scene, at, size, NavMeshSourceKind::Obstacle);
    }
    scene->System<NavMesh>().Bake();
    return scene;
}

// Draws points until one has mesh within 0.5 units and returns the point on the mesh, not the one
// drawn. Only a hit ends the loop, so the scene must be baked first.
glm::vec3 RandomPointOnMesh(Scene& scene, float side) {
    NavMesh& nav = scene.System<NavMesh>();
    NavMeshHit hit;
    for (;;) {
        const float h = side * 0.5f - 1.0f;
        const glm::vec3 p{scene.random.Range(-h, h), 0.0f, scene.random.Range(-h, h)};
        if (nav.SamplePosition(p, 0.5f, NavMesh::AllAreas, hit)) return hit.position;
    }
}

void BM_PathQuery(benchmark::State& state) {
    auto scene = Shop(40.0f, 30, static_cast<int>(state.range(0)));
    NavMesh& nav = scene->System<NavMesh>();
    std::vector<std::pair<glm::vec3, glm::vec3>> pairs;
    // Picked before the timing, so that sampling costs the measured loop nothing.
    for (int i = 0; i < 256; ++i)
        pairs.emplace_back(RandomPointOnMesh(*scene, 40.0f), RandomPointOnMesh(*scene, 40.0f));
    NavMeshPath path;
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        // Cycles through the 256 pairs: iteration 256 starts again at pair 0.
        const auto& [a, b] = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(nav.CalculatePath(a, b, NavMesh::AllAreas, path));
        // Summed so that the average corner count shows how winding the timed paths were.
        corners += path.corners.size();
    }
    state.counters["polygons"] = nav.polygonCount();
    state.counters["tiles"] = nav.tileCount();
    state.counters["corners/path"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathQuery)
    ->ArgName("tileSize")
    ->Arg(24)
    ->Arg(32)
    ->Arg(48)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One frame of N agents walking between random points (the density stays about one agent per 4 m^2, with
// an obstacle per 55 m^2).
void BM_CrowdFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto quality = static_cast<ObstacleAvoidanceType>(state.range(1));
    // The floor grows with the crowd: 1,000 agents give sqrt(4000) + 6, about 69.2 units, and 87
    // obstacles. The extra 6 makes up for the 3-unit margin Shop leaves on both sides.
    const float side = std::sqrt(static_cast<float>(n) * 4.0f) + 6.0f;
    auto scene = Shop(side, static_cast<int>(side * side / 55.0f));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        GameObject& go = scene->CreateObject("Agent");
        go.transform().SetPosition(RandomPointOnMesh(*scene, side));
        auto& a = go.AddComponent<NavMeshAgent>();
        a.obstacleAvoidanceType = quality;
        agents.push_back(&a);
    }
    // Destinations are given only once the whole crowd exists.
    for (NavMeshAgent* a : agents)
        a->SetDestination(RandomPointOnMesh(*scene, side));
    scene->StepFrames(60); // paths planned, everyone under way
    for (auto _ : state) {
        scene->Frame(1.0f / 60.0f);
        // Walkers that got there set off again, outside the measured frame.
        state.PauseTiming();
        // Neither a path nor a pending one means the agent is idle. A new goal keeps the number of
        // walkers, and so the load of a frame, from falling as the run goes on.
        for (NavMeshAgent* a : agents)
            if (!a->hasPath() && !a->pathPending()) a->SetDestination(RandomPointOnMesh(*scene, side));
        state.ResumeTiming();
    }
    int walking = 0;
    // The || binds tighter than the ?:, so an agent adds one if it has a path or waits for one.
    for (NavMeshAgent* a : agents)
        walking += a->hasPath() || a->pathPending() ? 1 : 0;
    state.counters["walking"] = walking;
    state.counters["capacity"] = static_cast<double>(scene->System<NavMesh>().crowdCapacity());
}
BENCHMARK(BM_CrowdFrame)
    ->ArgsProduct({{500, 1000, 2000},
                   {static_cast<int>(ObstacleAvoidanceType::NoObstacleAvoidance),
                    static_cast<int>(ObstacleAvoidanceType::LowQualityObstacleAvoidance),
                    static_cast<int>(ObstacleAvoidanceType::MedQualityObstacleAvoidance)}})
    ->ArgNames({"agents", "avoidance"})
    ->Unit(benchmark::kMillisecond);

// Revealing one table on a baked shop: the tiles it touches are rebuilt (and the areas relabelled). The
// table stands inside one tile, or on the corner of four (the worst case).
void BM_RebuildAfterAddingATable(benchmark::State& state) {
    const int tileSize = static_cast<int>(state.range(0));
    const bool onCorner = state.range(1) != 0;
    auto scene = std::make_unique<Scene>(nullptr, "Bench", 7);
    NavMesh& nav = scene->System<NavMesh>();
    nav.settings.tileSize = tileSize;
    AddBox(*scene, {0, -0.05f, 0}, {40.0f, 0.1f, 40.0f}, NavMeshSourceKind::Walkable);
    // The same mix and margin as Shop makes for a side of 40, built here because the table comes
    // on top of it.
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 at{scene->random.Range(-17.0f, 17.0f), 0.5f, scene->random.Range(-17.0f, 17.0f)};
        AddBox(*scene, at, i % 3 == 0 ? glm::vec3(3.0f, 1.0f, 0.8f) : glm::vec3(1.2f, 1.0f, 1.2f),
               NavMeshSourceKind::Obstacle);
    }
    nav.Bake();
    const Bounds baked = nav.bakedBounds();
    // Side of a tile in world units, with a cell of a third of the agent radius: 24 cells at a
    // radius of 0.5 are 4 units.
    const float tile = static_cast<float>(tileSize) * nav.settings.agentRadius / 3.0f;
    // Moves 4.0 to the nearest tile border, counted from the baked minimum: with a minimum of -20
    // and tiles of 5 units, 24 / 5 = 4.8 rounds to 5 and the border is at 5. The x value serves
    // for z too, since the floor is square and centred.
    const float corner = baked.min().x + std::round((4.0f - baked.min().x) / tile) * tile;
    const glm::vec3 at = onCorner ? glm::vec3(corner, 0.4f, corner)
                                  : glm::vec3(corner + tile * 0.5f, 0.4f, corner + tile * 0.5f);
    // Created inactive, so the first timed step already is a reveal.
    NavMeshSource& table = AddBox(*scene, at, {1.5f, 0.8f, 1.5f}, NavMeshSourceKind::Obstacle, false);
    GameObject& go = table.gameObject();
    int tiles = 0;
    for (auto _ : state) {
        go.SetActive(true);
        nav.RebuildRegion(table.bounds());
        // Read before the untimed rebuild below, which is a rebuild of its own.
        tiles = nav.lastRebuiltTileCount();
        state.PauseTiming();
        // Hides the table and rebuilds its region again, so that the next iteration starts from
        // the mesh without it.
        go.SetActive(false);
        nav.RebuildRegion(table.bounds());
        state.ResumeTiming();
    }
    state.counters["tiles rebuilt"] = tiles;
    state.counters["tiles"] = nav.tileCount();
}
BENCHMARK(BM_RebuildAfterAddingATable)
    ->ArgsProduct({{24, 32, 48}, {0, 1}})
    ->ArgNames({"tileSize", "corner"})
    ->Unit(benchmark::kMicrosecond);

// Shop has baked once already, so the loop times repeated bakes of an unchanged scene at the
// default tile size.
void BM_FullBake(benchmark::State& state) {
    auto scene = Shop(40.0f, 30);
    NavMesh& nav = scene->System<NavMesh>();
    for (auto _ : state)
        nav.Bake();
    state.counters["tiles"] = nav.tileCount();
}
BENCHMARK(BM_FullBake)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velmora
