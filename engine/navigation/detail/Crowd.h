#pragma once

// Internal: the crowd behind NavMesh. Two kinds share one surface and Detour's agent record, so the agent
// bookkeeping in NavMeshCrowd.cpp is the same for both.

#include "engine/navigation/NavMesh.h"

#include <memory>
#include <recastnavigation/DetourCrowd.h>

namespace Velmora {
class JobSystem;
}

namespace Velmora::NavDetail {

class Crowd {
public:
    virtual ~Crowd() = default;

    virtual const dtObstacleAvoidanceParams& AvoidanceParams(int type) const = 0;
    virtual void SetAvoidanceParams(int type, const dtObstacleAvoidanceParams& params) = 0;

    // The slot of the new agent, placed on the mesh point nearest pos; -1 when the crowd is full.
    virtual int AddAgent(const float* pos, const dtCrowdAgentParams& params) = 0;
    virtual void RemoveAgent(int index) = 0;
    virtual void UpdateAgentParameters(int index, const dtCrowdAgentParams& params) = 0;
    virtual dtCrowdAgent& Agent(int index) = 0;

    virtual bool RequestMoveTarget(int index, dtPolyRef ref, const float* pos) = 0;
    virtual void ResetMoveTarget(int index) = 0;

    virtual void Update(float dt) = 0;
    // Tiles of the mesh were replaced: polygons held by agents may be gone.
    virtual void TilesRebuilt() {}
};

// Avoidance settings of ObstacleAvoidanceType low..high (crowd types 0..3), from a crowd's defaults.
constexpr int kAvoidanceQualities = 4;
dtObstacleAvoidanceParams AvoidanceQuality(dtObstacleAvoidanceParams base, int type);

// Null when the crowd cannot be made (out of memory, or a mesh it cannot query). jobs may be null for the
// shared pool; only the own crowd uses it.
std::unique_ptr<Crowd> MakeCrowd(CrowdKind kind, int capacity, float maxAgentRadius, dtNavMesh* mesh,
                                 JobSystem* jobs);
std::unique_ptr<Crowd> MakeDetourCrowd(int capacity, float maxAgentRadius, dtNavMesh* mesh);
std::unique_ptr<Crowd> MakeOwnCrowd(int capacity, float maxAgentRadius, dtNavMesh* mesh, JobSystem& jobs);

} // namespace Velmora::NavDetail
