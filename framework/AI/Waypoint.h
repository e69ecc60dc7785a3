#pragma once

#include "engine/core/Component.h"
#include "framework/AI/DwellTime.h"

namespace Velmora::AI {

// One point of a Path (on a direct child of the path's object).
class Waypoint : public Component {
public:
    float waypointTolerance = 1.0f; // an agent is here when strictly closer than this (world units)
    DwellTime dwellTime;

    float GetWaypointTolerance() const { return waypointTolerance; }
    DwellTime GetDwellTime() const { return dwellTime; }
};

} // namespace Velmora::AI
