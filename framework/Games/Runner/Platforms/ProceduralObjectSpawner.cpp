/*
 * Places a row of objects in one pass at Start, with lastPositionZ carrying each object's forward
 * coordinate to the next draw.
 */
#include "framework/Games/Runner/Platforms/ProceduralObjectSpawner.h"

#include "engine/core/Random.h"

namespace Velmora::Games::Runner::Platforms {

void ProceduralObjectSpawner::Start() {
    if (objectToSpawn) SpawnObjects();
}

void ProceduralObjectSpawner::SpawnObjects() {
    for (int i = 0; i < spawnAmount; ++i) {
        glm::vec3 position = GetRandomSpawnPosition();
        // The first object drops its drawn gap but keeps its sideways offset; with initialZ 1 and
        // gaps of 2 the objects stand at 1, 3 and 5.
        if (i == 0) position.z = initialZ;
        lastPositionZ = position.z;
        const glm::quat rotation = GetRandomSpawnRotation();
        scene().Instantiate(objectToSpawn, position, rotation, objectsHolder.Get());
    }
    // Raised after the loop, so a spawnAmount of 0 still announces, with lastPositionZ unchanged.
    onSpawnComplete.Raise(lastPositionZ);
}

glm::vec3 ProceduralObjectSpawner::GetRandomSpawnPosition() {
    const float x = random().Range(-horizontalConstraint, horizontalConstraint);
    const float gap = random().Range(minDistance, maxDistance);
    return {x, 0.0f, lastPositionZ + gap};
}

glm::quat ProceduralObjectSpawner::GetRandomSpawnRotation() {
    return Rotation::Euler(glm::vec3(0.0f, random().Range(0.0f, 360.0f), 0.0f));
}

} // namespace Velmora::Games::Runner::Platforms
