#pragma once

// Internal: the Detour side of NavMesh, shared by NavMesh.cpp and NavMeshCrowd.cpp.

#include "engine/core/Ref.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshTileBuilder.h"
#include "engine/navigation/detail/Crowd.h"

#include <memory>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <vector>

namespace Velmora {

struct NavMesh::Impl {
    explicit Impl(Scene& s, NavMesh& owner);
    ~Impl();

    Scene& scene;
    NavMesh& owner;

    // --- mesh
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    NavDetail::TileGrid grid;
    NavDetail::TileBuilder builder;
    bool baked = false;
    bool baking = false;
    int areaCount = 0;
    int lastRebuilt = 0;
    std::vector<SourceCollector> collectors;
    std::vector<NavMeshBuildSource> sources; // as of the last bake or tracking pass, sorted by key
    std::vector<NavMeshBuildSource> scratch;
    std::vector<NavMeshBuildSource> settling; // the sources as last seen while they were changing
    bool sourcesMoving = false;
    // What the sources were made from when they last matched `sources`: while none of it changes, the
    // tracking pass has nothing to collect. Only NavMeshSources can be watched; a collector turns it off.
    struct WatchedSource {
        const NavMeshSource* source;
        std::uint64_t key;
        std::uint64_t poseVersion;
        glm::vec3 center, size;
        NavMeshSourceKind kind;
        bool counts; // enabled on an active object
    };
    std::vector<WatchedSource> watched;
    std::uint64_t watchedStructure = 0;
    bool steady = false;

    void CollectSources(std::vector<NavMeshBuildSource>& out);
    void WatchSources();
    bool SourcesUnchanged() const;
    void Bake();
    void FreeMesh();
    void Rebuild(const std::vector<Bounds>& regions);
    void BuildTile(int tx, int tz);
    void TrackSources();
    dtQueryFilter Filter(std::uint32_t areaMask) const;
    bool Nearest(const glm::vec3& p, const glm::vec3& halfExtents, std::uint32_t areaMask, dtPolyRef& ref,
                 glm::vec3& nearest) const;
    int AreaOf(dtPolyRef ref) const;

    // --- crowd (NavMeshCrowd.cpp)
    std::unique_ptr<NavDetail::Crowd> crowd;
    int capacity = 32;
    int placedCount = 0;
    float crowdRadius = 0.5f;
    std::vector<Ref<NavMeshAgent>> agents; // registered (enabled) agents, registration order
    std::vector<NavMeshAgent*> slots;      // crowd index -> agent; every agent here is registered

    void CreateCrowd(int newCapacity);
    void FreeCrowd();
    void Grow();
    void ReplaceAll(); // after a full bake: every agent is placed again on the new mesh
    void Step(float dt);
    void PreStep(NavMeshAgent& agent);
    void PostStep(NavMeshAgent& agent, float dt);
    bool TryPlace(NavMeshAgent& agent, const glm::vec3& position);
    void RemoveFromCrowd(NavMeshAgent& agent);
    bool Request(NavMeshAgent& agent); // hands the held destination to the crowd
    void Fail(NavMeshAgent& agent);
    void Arrive(NavMeshAgent& agent, float remaining);
    void WriteTransform(NavMeshAgent& agent, const dtCrowdAgent& ag, float dt);
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) const;
    void ApplyParams(NavMeshAgent& agent);
    glm::vec3 PlacementExtents(const NavMeshAgent& agent) const;

    bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const glm::vec3& position);
};

} // namespace Velmora
