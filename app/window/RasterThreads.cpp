/*
 * Pins a software rasteriser's threads to allowed cores, finding them by name under
 * /proc/self/task. It gathers the cores, then the threads named with the prefix and a whole
 * number, and only then sets affinities, since the number of workers decides whether any are
 * placed.
 */
#include "app/window/RasterThreads.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <utility>
#include <vector>

namespace CoffeeShop::Window {

int SpreadRasterThreads(std::string_view prefix) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
    std::vector<std::pair<int, pid_t>> workers; // number, thread id
    std::error_code ec;
    // A directory that cannot be opened sets ec and gives an empty range, so the function ends up
    // returning 0.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::string name;
        std::getline(std::ifstream(entry.path() / "comm"), name);
        if (!name.starts_with(prefix)) continue;
        int number = -1;
        const char* digits = name.data() + prefix.size();
        const auto [end, error] = std::from_chars(digits, name.data() + name.size(), number);
        pid_t tid = 0;
        const std::string id = entry.path().filename().string();
        std::from_chars(id.data(), id.data() + id.size(), tid);
        if (error == std::errc() && end == name.data() + name.size() && number >= 0 && tid > 0)
            workers.emplace_back(number, tid);
    }
    // More workers than cores (a driver told to use more): some would share a core whatever we did.
    if (workers.empty() || workers.size() > cores.size()) return 0;
    int placed = 0;
    for (const auto& [number, tid] : workers) {
        cpu_set_t one;
        CPU_ZERO(&one);
        // The number picks from the allowed cores, not from all CPUs: with CPUs 2, 3 and 5
        // allowed, worker 1 goes to CPU 3. The modulo keeps a number beyond the list within it.
        CPU_SET(cores[static_cast<std::size_t>(number) % cores.size()], &one);
        if (sched_setaffinity(tid, sizeof one, &one) == 0) ++placed;
    }
    return placed;
}

} // namespace CoffeeShop::Window
