#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Velmora {
class Transform;
}

class WorkerAI;

// Owns the hired staff: creates them at fixed spawn points and keeps every one of them at the current speed
// and carry capacity. Staff are only ever added. The scene's single instance.
class StaffManager : public Velmora::Component {
public:
    // Hiring stops here whatever the count track says; checked scene data stays far below it.
    static constexpr std::int32_t kMaxStaff = 300;

    Velmora::Prefab staffWorkerPrefab; // set in the scene: a WorkerAI at its root
    // Set in the scene: spawn point k receives the k-th hire (from 0). Hires past the last point are
    // children of it, each on a spot of its own: rows beside the scene's row, on the walkable side; where
    // the floor has no room, at the last point itself.
    std::vector<Velmora::Ref<Velmora::Transform>> workerSpawnPoints;
    std::vector<Velmora::Ref<WorkerAI>> workers; // in hiring order
    float staffSpeed = 0.0f;                     // world units per second
    std::int32_t currentCapacity = 0;            // products each worker carries
    std::int32_t staffCount = 0;                 // hired so far; the length of workers

    void SetSpeed(float speed);
    // Cut toward zero (saturating) before it is stored and handed out.
    void SetCapacity(float capacity);
    // Hires until staffCount reaches newCount (a fraction rounds up); a count at or below staffCount, or
    // not a number, changes nothing.
    void SetCount(float newCount);

    // Why a scene's staff set-up cannot be used (no spawn points), or nullopt. Scene data is checked with
    // this when it is loaded.
    static std::optional<std::string> CheckSpawnPoints(std::size_t count);

private:
    Velmora::Transform& SpawnPointFor(std::int32_t index);
    // Where hire `index` past the last spawn point stands, or nullopt for the point itself.
    std::optional<glm::vec3> SpotPastThePoints(std::int32_t index);
    bool warnedNoSpawnPoint_ = false;
};
