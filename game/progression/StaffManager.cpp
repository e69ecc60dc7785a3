/*
 * Hires staff up to a requested count and keeps one current speed and capacity for all of them.
 * SetSpeed and SetCapacity store their value and update the existing workers; SetCount hands the
 * stored values to each new one, so either order of calls works. For each hire, SpawnPointFor
 * picks the parent point and SpotPastThePoints looks for a separate place once the points are used
 * up.
 */
#include "game/progression/StaffManager.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "game/progression/Upgrade.h"
#include "game/staff/WorkerAI.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

void StaffManager::SetSpeed(float speed) {
    staffSpeed = speed;
    for (const auto& ref : workers)
        if (WorkerAI* worker = ref.Get()) worker->SetSpeed(speed);
}

void StaffManager::SetCapacity(float capacity) {
    currentCapacity = CutToInt(capacity);
    for (const auto& ref : workers)
        if (WorkerAI* worker = ref.Get()) worker->SetCapacity(currentCapacity);
}

void StaffManager::SetCount(float newCount) {
    const float shortfall =
        std::min(newCount, static_cast<float>(kMaxStaff)) - static_cast<float>(staffCount);
    // Written as a negation so that NaN also returns here. With 1 hired and 2.5 asked for, the
    // shortfall is 1.5 and the loop hires twice, reaching 3.
    if (!(shortfall > 0.0f)) return;
    if (!staffWorkerPrefab) {
        Velmora::Log::Error("StaffManager on '" + gameObject().name + "': no staff worker template is set");
        return;
    }
    for (std::int32_t created = 0; static_cast<float>(created) < shortfall; ++created) {
        Velmora::Transform& point = SpawnPointFor(staffCount);
        const std::optional<glm::vec3> spot = SpotPastThePoints(staffCount);
        Velmora::GameObject& hired =
            spot ? scene().Instantiate(staffWorkerPrefab, *spot, point.rotation(), &point)
                 : scene().Instantiate(staffWorkerPrefab, &point);
        WorkerAI* worker = hired.GetComponent<WorkerAI>();
        // Added even when null, which keeps the list as long as staffCount; the setters skip such
        // entries.
        workers.emplace_back(worker);
        if (worker) {
            worker->SetSpeed(staffSpeed);
            worker->SetCapacity(currentCapacity);
        }
        ++staffCount;
    }
}

Velmora::Transform& StaffManager::SpawnPointFor(std::int32_t index) {
    // Past the last point the hires share it; checked scene data always has one.
    const std::size_t wanted = static_cast<std::size_t>(std::max<std::int32_t>(index, 0)) + 1;
    // Starts at the hire's own point, or at the last one, and walks back past empty references:
    // with three points, hire 5 starts at slot 2.
    for (std::size_t k = std::min(wanted, workerSpawnPoints.size()); k-- > 0;)
        if (Velmora::Transform* point = workerSpawnPoints[k].Get()) return *point;
    if (!warnedNoSpawnPoint_) {
        warnedNoSpawnPoint_ = true;
        Velmora::Log::Warning("StaffManager on '" + gameObject().name +
                              "': no spawn point; staff are hired at the manager itself");
    }
    return transform();
}

// Places surplus hires in rows parallel to the line of points. With points at x = 0, 2 and 4 and a
// spacing of 2, hire 3 belongs to the first point, one row out, so z + 2 is tried and then z - 2;
// hire 6 goes two rows out.
std::optional<glm::vec3> StaffManager::SpotPastThePoints(std::int32_t index) {
    std::vector<const Velmora::Transform*> points;
    for (const auto& ref : workerSpawnPoints)
        if (const Velmora::Transform* point = ref.Get()) points.push_back(point);
    const auto count = static_cast<std::int32_t>(points.size());
    if (count == 0 || index < count) return std::nullopt;
    // Four staff restored onto three points stood inside one another until they walked apart.
    glm::vec3 along =
        count >= 2 ? points[count - 1]->position() - points[count - 2]->position() : glm::vec3(0.0f);
    along.y = 0.0f;
    // A lone point, or two that coincide, gives no direction, so the minimum spacing and the x
    // axis are used.
    const float spacing = std::max(glm::length(along), WorkerAI::kSpotSpacing);
    const glm::vec3 dir = glm::length(along) > 1e-3f ? glm::normalize(along) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 across{-dir.z, 0.0f, dir.x};
    const glm::vec3 base = points[index % count]->position();
    const float row = static_cast<float>(index / count) * spacing;
    Velmora::NavMesh& navMesh = scene().System<Velmora::NavMesh>();
    for (const float side : {1.0f, -1.0f}) {
        const glm::vec3 spot = base + across * (row * side);
        Velmora::NavMeshHit hit;
        // The sample may return a walkable place near the spot instead of the spot itself, so a
        // horizontal shift of 0.05 or more rejects this side. Height is left out of the
        // comparison.
        if (navMesh.SamplePosition(spot, spacing * 0.25f, Velmora::NavMesh::AllAreas, hit) &&
            glm::distance(glm::vec2(hit.position.x, hit.position.z), glm::vec2(spot.x, spot.z)) < 0.05f)
            return spot;
    }
    return std::nullopt;
}

std::optional<std::string> StaffManager::CheckSpawnPoints(std::size_t count) {
    if (count == 0) return std::string("the staff need at least one spawn point");
    return std::nullopt;
}
