#include "app/StartupReport.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

namespace CoffeeShop::StartupReport {
namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
    const char* what;
    Clock::time_point at;
};

// Started by this file's static initialiser, before main(); only the loader and the static initialisers
// ahead of it in link order run earlier, and a launcher that times the process from outside sees those too.
const Clock::time_point processStart = Clock::now();
bool on = false;
std::mutex mutex; // worker threads mark their phases too
std::vector<Phase> phases;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

void Enable() {
    on = true;
    Mark("arguments read");
}

bool enabled() {
    return on;
}

void Mark(const char* what) {
    if (!on) return;
    const auto now = Clock::now();
    std::lock_guard lock(mutex);
    phases.push_back({what, now});
}

void Print() {
    if (!on) return;
    std::lock_guard lock(mutex);
    Clock::time_point last = processStart;
    for (const Phase& p : phases) {
        std::fprintf(stderr, "startup: %-28s %7.1f ms  (+%.1f)\n", p.what, Ms(processStart, p.at),
                     Ms(last, p.at));
        last = p.at;
    }
}

} // namespace CoffeeShop::StartupReport
