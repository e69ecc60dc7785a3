/*
 * Puts Detour's dtCrowd behind the Crowd interface, and picks the implementation for a CrowdKind.
 * MakeDetourCrowd hands out a crowd only once Init has succeeded, and the other methods rely on
 * that: they forward to crowd_ without testing it. TilesRebuilt keeps its empty default, since
 * dtCrowd checks its agents' polygons in its own update.
 */
#include "engine/core/JobSystem.h"
#include "engine/navigation/detail/Crowd.h"

namespace Velmora::NavDetail {

namespace {

// Detour's own crowd, one thread.
class DetourCrowd final : public Crowd {
public:
    ~DetourCrowd() override { dtFreeCrowd(crowd_); }

    // When init fails the allocated crowd stays in crowd_, and the destructor frees it.
    bool Init(int capacity, float maxAgentRadius, dtNavMesh* mesh) {
        crowd_ = dtAllocCrowd();
        return crowd_ && crowd_->init(capacity, maxAgentRadius, mesh);
    }

    const dtObstacleAvoidanceParams& AvoidanceParams(int type) const override {
        // Detour returns null for a type outside its table, so type must be in range before this
        // dereference.
        return *crowd_->getObstacleAvoidanceParams(type);
    }
    void SetAvoidanceParams(int type, const dtObstacleAvoidanceParams& params) override {
        crowd_->setObstacleAvoidanceParams(type, &params);
    }
    int AddAgent(const float* pos, const dtCrowdAgentParams& params) override {
        return crowd_->addAgent(pos, &params);
    }
    void RemoveAgent(int index) override { crowd_->removeAgent(index); }
    void UpdateAgentParameters(int index, const dtCrowdAgentParams& params) override {
        crowd_->updateAgentParameters(index, &params);
    }
    // The index must lie within the capacity: Detour returns null for any other.
    dtCrowdAgent& Agent(int index) override { return *crowd_->getEditableAgent(index); }
    bool RequestMoveTarget(int index, dtPolyRef ref, const float* pos) override {
        return crowd_->requestMoveTarget(index, ref, pos);
    }
    void ResetMoveTarget(int index) override { crowd_->resetMoveTarget(index); }
    // The null argument means that no debug information is collected.
    void Update(float dt) override { crowd_->update(dt, nullptr); }

private:
    dtCrowd* crowd_ = nullptr;
};

} // namespace

std::unique_ptr<Crowd> MakeDetourCrowd(int capacity, float maxAgentRadius, dtNavMesh* mesh) {
    auto crowd = std::make_unique<DetourCrowd>();
    if (!crowd->Init(capacity, maxAgentRadius, mesh)) return nullptr;
    return crowd;
}

std::unique_ptr<Crowd> MakeCrowd(CrowdKind kind, int capacity, float maxAgentRadius, dtNavMesh* mesh,
                                 JobSystem* jobs) {
    if (kind == CrowdKind::Detour) return MakeDetourCrowd(capacity, maxAgentRadius, mesh);
    return MakeOwnCrowd(capacity, maxAgentRadius, mesh, jobs ? *jobs : JobSystem::Shared());
}

} // namespace Velmora::NavDetail
