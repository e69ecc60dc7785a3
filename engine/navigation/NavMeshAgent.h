#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>

namespace Velmora {

class NavMesh;

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance, // keeps apart from other agents by collision only
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

// An agent that walks the scene's navigation mesh in its crowd (local avoidance included). While enabled on
// an active object it is placed on the mesh point nearest its Transform and, every frame before Update, the
// crowd moves it and writes its Transform: position on the mesh (plus baseOffset) and a rotation turned
// towards its velocity at angularSpeed. Moving the Transform by hand warps the agent there.
//
// Field changes take effect in the next crowd step. Disabling the agent (or its object) takes it out of the
// crowd and drops its path; enabling places it again where its Transform stands.
class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;          // top speed, units per second
    float acceleration = 8.0f;   // units per second squared
    float angularSpeed = 120.0f; // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f; // Transform height above the mesh
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::MedQualityObstacleAvoidance;
    // Holds the agent where it stands, keeping its destination and path; clearing it walks on.
    bool isStopped = false;

    NavMeshAgent();

    // Starts planning a path to the mesh point nearest target. False, with no path and nothing pending, when
    // the agent is disabled or off the mesh, or target has no mesh point nearby or lies on a region the agent
    // cannot reach.
    bool SetDestination(const glm::vec3& target);
    // Drops the destination and path; the agent slows to a halt.
    void ResetPath();
    // Moves the agent to the mesh point nearest position, dropping its path. False when there is none.
    bool Warp(const glm::vec3& position);

    // The path to the last destination is still being planned.
    bool pathPending() const { return status_ == Status::Pending; }
    // A path is held (walking, or held by isStopped). Dropped on arrival: within stoppingDistance, or within
    // four radii of the goal and no closer for a second (others stand on it).
    bool hasPath() const { return status_ == Status::Valid; }
    // Along the path to its end; infinity when the last destination could not be reached; after arrival at
    // most stoppingDistance.
    float remainingDistance() const { return remainingDistance_; }
    glm::vec3 velocity() const { return velocity_; }
    // The (snapped) destination last set; the agent's position when none was.
    glm::vec3 destination() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    enum class Status { None, Pending, Valid, Arrived, Failed };

    NavMesh* navMesh_ = nullptr; // set while registered; the system outlives every component of its scene
    int crowdIndex_ = -1;
    Status status_ = Status::None;
    bool hasDestination_ = false;
    bool requested_ = false; // the crowd holds the move request (off while isStopped)
    glm::vec3 destination_{0.0f};
    glm::vec3 requestedTarget_{0.0f};
    glm::vec3 velocity_{0.0f};
    glm::vec3 lastWritten_{0.0f};
    // The position last written and the Transform's pose version after it, while that version holds.
    glm::vec3 writtenAt_{0.0f};
    std::uint64_t writtenPoseVersion_ = 0;
    bool writtenPoseHeld_ = false;
    glm::vec3 facing_{0.0f}; // the way it last turned towards, and whether it got there
    bool faced_ = false;
    float remainingDistance_ = 0.0f;
    float blockedTime_ = 0.0f;
    float bestRemaining_ = 0.0f;
    // Parameters last handed to the crowd, to notice field changes.
    float appliedSpeed_ = -1.0f, appliedAcceleration_ = -1.0f, appliedRadius_ = -1.0f, appliedHeight_ = -1.0f;
    ObstacleAvoidanceType appliedAvoidance_ = ObstacleAvoidanceType::NoObstacleAvoidance;
};

} // namespace Velmora
