#include "game/progression/StaffManager.h"

#include "engine/core/Log.h"
#include "game/progression/Upgrade.h"
#include "game/staff/WorkerAI.h"

#include <algorithm>
#include <cmath>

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
    if (!(shortfall > 0.0f)) return;
    if (!staffWorkerPrefab) {
        Velmora::Log::Error("StaffManager on '" + gameObject().name + "': no staff worker template is set");
        return;
    }
    for (std::int32_t created = 0; static_cast<float>(created) < shortfall; ++created) {
        Velmora::GameObject& hired = scene().Instantiate(staffWorkerPrefab, &SpawnPointFor(staffCount));
        WorkerAI* worker = hired.GetComponent<WorkerAI>();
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
    for (std::size_t k = std::min(wanted, workerSpawnPoints.size()); k-- > 0;)
        if (Velmora::Transform* point = workerSpawnPoints[k].Get()) return *point;
    if (!warnedNoSpawnPoint_) {
        warnedNoSpawnPoint_ = true;
        Velmora::Log::Warning("StaffManager on '" + gameObject().name +
                              "': no spawn point; staff are hired at the manager itself");
    }
    return transform();
}

std::optional<std::string> StaffManager::CheckSpawnPoints(std::size_t count) {
    if (count == 0) return std::string("the staff need at least one spawn point");
    return std::nullopt;
}
