#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Velmora::Games::Runner::Platforms {

// Scatters objects along a track once, before its first frame: each one a random gap further forward (+z)
// than the last, at a random sideways offset and turned at random about the vertical axis. Draws come from
// the scene's generator, so a seed gives the same track.
class ProceduralObjectSpawner : public Component {
public:
    Prefab objectToSpawn;         // nothing is spawned (or announced) without it
    Ref<Transform> objectsHolder; // parent of the spawned objects; none puts them at the root
    int spawnAmount = 1;
    float initialZ = 1.0f;    // forward coordinate of the first object
    float minDistance = 0.0f; // range of the forward gap, both ends included
    float maxDistance = 0.0f;
    float horizontalConstraint = 0.0f; // largest sideways offset from x = 0
    Event<float> onSpawnComplete;      // once, with lastPositionZ
    float lastPositionZ = 0.0f;

protected:
    void Start() override;

private:
    void SpawnObjects();
    glm::vec3 GetRandomSpawnPosition();
    glm::quat GetRandomSpawnRotation();
};

} // namespace Velmora::Games::Runner::Platforms
