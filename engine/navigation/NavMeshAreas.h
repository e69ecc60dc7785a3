#pragma once

// Internal: gives each connected walkable region of a mesh its own area.

class dtNavMesh;

namespace Velmora::NavDetail {

// Labels every polygon with the index of its connected region (largest region first, ties by tile order),
// capped at maxAreas - 1, and sets its flags to the area's bit. Returns the number of regions.
int LabelAreas(dtNavMesh& mesh, int maxAreas);

} // namespace Velmora::NavDetail
