#pragma once

namespace Velmora {

// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

} // namespace Velmora
