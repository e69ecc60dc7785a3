#pragma once

#include <string_view>

namespace CoffeeShop::Window {

// A software GL driver rasterises on worker threads of its own, one per core it may use, named with a
// prefix and their number ("llvmpipe-0", ...). Left to the scheduler, two of them were often seen sharing
// one core for a whole frame while the other sat idle (4 ms of a 20 ms frame on 2 cores). This gives worker
// N the Nth core of the process's set, when there are no more workers than cores. Returns how many it
// placed; none where the threads or their names cannot be read.
int SpreadRasterThreads(std::string_view prefix = "llvmpipe-");

} // namespace CoffeeShop::Window
