#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/SceneSystem.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Velmora {

class JobSystem;
class NavMeshAgent;
class Scene;

// What moves the agents: Detour's crowd on the calling thread, or our own that runs its phases on a
// JobSystem and gives the same result on any number of threads.
enum class CrowdKind { Detour, Own };

// The scene's navigation mesh and crowd (scene.System<NavMesh>()).
//
// The mesh is tiled and baked from the scene's sources (NavMeshSource components plus any source
// collectors, such as the physics colliders adapter) on first use: the first query, agent placement or
// frame, whichever comes first; Bake() bakes again from scratch. Walkable regions that no walkable ground
// connects get different areas (0 for the largest, then by size; at most kMaxAreas, the smallest share the
// last one), so two points with the same area mask are reachable from each other.
//
// Each frame, in BeforeUpdate (before every component's Update): tiles under changed sources are rebuilt,
// then the crowd moves every enabled NavMeshAgent and writes its pose to its Transform.
class NavMesh final : public SceneSystem {
public:
    static constexpr std::uint32_t AllAreas = 0xFFFFFFFFu;
    static constexpr int kMaxAreas = 16;

    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    NavMeshBuildSettings settings;
    // Read when the crowd is made, at every full bake: set them before the first.
    CrowdKind crowdKind = defaultCrowdKind;
    JobSystem* jobs = nullptr; // the own crowd's pool; null: JobSystem::Shared()
    // What a new NavMesh starts with (the game's --crowd flag sets it).
    static inline CrowdKind defaultCrowdKind = CrowdKind::Own;

    int order() const override { return -50; }
    void BeforeUpdate(Scene&) override;

    void Bake();
    bool isBaked() const;
    // Rebuilds the tiles that `bounds` (world units) can affect, from the scene's current sources. A region
    // beyond the baked extent bakes everything again.
    void RebuildRegion(const Bounds& bounds);

    // The nearest mesh point within maxDistance of point, on an area whose bit is in areaMask.
    bool SamplePosition(const glm::vec3& point, float maxDistance, std::uint32_t areaMask, NavMeshHit& hit);
    // A straight path between the mesh points nearest `from` and `to` (each within one agent height), over
    // areas in areaMask. True when a path, complete or partial, was found.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::uint32_t areaMask, NavMeshPath& path);

    // Extra bake input: called at every bake and, with autoUpdate, every frame; appends world-space sources
    // with stable keys. Keys must not collide with other collectors' (NavMeshSource uses object handles).
    using SourceCollector = std::function<void(Scene&, std::vector<NavMeshBuildSource>&)>;
    void AddSourceCollector(SourceCollector collector);

    // Introspection for tests, tools and benchmarks.
    int tileCount() const;
    int polygonCount() const;
    int areaCount() const;
    int lastRebuiltTileCount() const;    // tiles built by the last bake or rebuild
    std::size_t crowdCapacity() const;   // grows (doubling) whenever an agent would not fit
    std::size_t crowdAgentCount() const; // agents placed in the crowd now
    Bounds bakedBounds() const;

    struct Impl;
    // Detour's side, for the navigation code and its benchmarks (detail/NavMeshImpl.h).
    Impl& impl() { return *impl_; }

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void EnsureBaked();

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

} // namespace Velmora
