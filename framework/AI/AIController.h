#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <limits>

namespace Velmora::Managers {
class GameplayManager;
}

namespace Velmora::AI {

class AIMovement;
class Path;

// A patrol: walks its object's AIMovement along a Path from waypoint 0, lingering at each waypoint for a
// time drawn from its dwell range. A looping path cycles forever; one that does not loop ends once its last
// waypoint is reached. Without a path, or on a path with no waypoints, it does nothing.
class AIController : public Component {
public:
    float waypointDwellTime = 0.0f; // drawn at the last waypoint reached
    float timeSinceReachedWaypoint =
        std::numeric_limits<float>::infinity(); // infinity: the first move is at once

    AIController();

    void SetPath(Path* patrolPath); // scene-set
    void MoveToPosition(const glm::vec3& nextPosition);
    int GetCurrentWaypointIndex() const { return currentWaypointIndex; }
    bool HasFinishedPatrol() const { return finished_; }

protected:
    // Derived controllers extend these and call them first.
    void Awake() override;
    void Update() override;

    Ref<Path> path;
    Ref<Managers::GameplayManager> gameplayManager; // the scene's single one, for derived controllers
    Ref<AIMovement> aiMovement;
    int currentWaypointIndex = 0;

private:
    void PatrolBehaviour();
    bool AtWaypoint() const;
    void Dwell();
    void CycleWaypoint();
    glm::vec3 GetCurrentWaypoint() const;
    void OnWaypointReached();
    void UpdateTimers();

    bool finished_ = false;
};

} // namespace Velmora::AI
