/*
 * Runs a patrol as one step per Update: test arrival at the current waypoint, on arrival draw a
 * linger time and advance the index, then order a move once that time has passed. The index, the
 * drawn dwell time and the time since arrival carry the patrol from frame to frame. At the end of
 * a path that does not loop, the index stays on the last waypoint.
 */
#include "framework/AI/AIController.h"

#include "engine/core/Scene.h"
#include "framework/AI/AIMovement.h"
#include "framework/AI/Path.h"
#include "framework/AI/Waypoint.h"
#include "framework/Managers/GameplayManager.h"

#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>

namespace Velmora::AI {

AIController::AIController() {
    RequestHooks(HookUpdate);
}

void AIController::SetPath(Path* patrolPath) {
    path = patrolPath;
}

void AIController::Awake() {
    gameplayManager = scene().FindObjectOfType<Managers::GameplayManager>();
    aiMovement = GetComponent<AIMovement>();
}

void AIController::Update() {
    if (!path || path->GetPointsCount() == 0) return;
    PatrolBehaviour();
    UpdateTimers();
}

void AIController::MoveToPosition(const glm::vec3& nextPosition) {
    if (aiMovement) aiMovement->MoveTo(nextPosition, 0.0f, 1.0f);
}

void AIController::PatrolBehaviour() {
    // A path that does not loop ends once its last waypoint has been reached (not on the way to it).
    if (!path->IsLoop() && finished_) return;
    if (AtWaypoint()) {
        if (!path->IsLoop() && path->IsLastWaypoint(currentWaypointIndex)) {
            Dwell();
            finished_ = true;
            return;
        }
        OnWaypointReached();
    }
    const glm::vec3 nextPosition = GetCurrentWaypoint();
    // The index may just have advanced, so this position can already be the next waypoint. On
    // arrival the timer is 0, and even a drawn dwell of 0 fails the strict test (0 > 0), so
    // walking on starts in a later frame. While walking, the move is ordered again each frame.
    if (timeSinceReachedWaypoint > waypointDwellTime) MoveToPosition(nextPosition);
}

bool AIController::AtWaypoint() const {
    const Waypoint* waypoint = path->GetWaypoint(currentWaypointIndex);
    if (!waypoint)
        throw std::runtime_error("Path '" + path->gameObject().name + "': child " +
                                 std::to_string(currentWaypointIndex) + " has no Waypoint");
    return glm::distance(transform().position(), GetCurrentWaypoint()) < waypoint->GetWaypointTolerance();
}

void AIController::Dwell() {
    timeSinceReachedWaypoint = 0.0f;
    const DwellTime range = path->GetWaypoint(currentWaypointIndex)->GetDwellTime();
    waypointDwellTime = random().Range(range.minTime, range.maxTime);
}

void AIController::CycleWaypoint() {
    currentWaypointIndex = path->GetNextIndex(currentWaypointIndex);
}

glm::vec3 AIController::GetCurrentWaypoint() const {
    return path->GetWaypointPosition(currentWaypointIndex);
}

void AIController::OnWaypointReached() {
    // Dwell reads the range of the waypoint at the current index, so it must run before the index
    // advances.
    Dwell();
    CycleWaypoint();
}

void AIController::UpdateTimers() {
    timeSinceReachedWaypoint += time().deltaTime;
}

} // namespace Velmora::AI
