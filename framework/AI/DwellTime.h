#pragma once

namespace Velmora::AI {

// The range, in seconds, from which the time to linger at a waypoint is drawn (both ends included).
struct DwellTime {
    float minTime = 0.0f;
    float maxTime = 0.0f;
};

} // namespace Velmora::AI
