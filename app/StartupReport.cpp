#include "app/StartupReport.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace CoffeeShop::StartupReport {
namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
    const char* what;
    Clock::time_point at;
    std::thread::id thread;
    double cpuMs; // of that thread, since it began
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Started by this file's static initialiser, before main(); only the loader and the static initialisers
// ahead of it in link order run earlier, and a launcher that times the process from outside sees those too.
const Clock::time_point processStart = Clock::now();
bool on = false;
std::thread::id mainThread;
std::mutex mutex; // worker threads mark their phases too
std::vector<Phase> phases;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

void Enable() {
    on = true;
    mainThread = std::this_thread::get_id();
    Mark("arguments read");
}

bool enabled() {
    return on;
}

void Mark(const char* what) {
    if (!on) return;
    const auto now = Clock::now();
    const double cpu = ThreadCpuMs();
    std::lock_guard lock(mutex);
    phases.push_back({what, now, std::this_thread::get_id(), cpu});
}

void Print() {
    if (!on) return;
    std::lock_guard lock(mutex);
    Clock::time_point last = processStart;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const Phase& p = phases[i];
        double cpuBefore = 0.0; // the thread's at its mark before
        for (std::size_t j = i; j-- > 0;)
            if (phases[j].thread == p.thread) {
                cpuBefore = phases[j].cpuMs;
                break;
            }
        const bool worker = p.thread != mainThread;
        char length[32] = "";
        if (!worker) std::snprintf(length, sizeof length, "(+%.1f)", Ms(last, p.at));
        std::fprintf(stderr, "startup: %-28s %7.1f ms  %-9s cpu +%.1f%s\n", p.what, Ms(processStart, p.at),
                     length, p.cpuMs - cpuBefore, worker ? "  (worker)" : "");
        if (!worker) last = p.at;
    }
}

} // namespace CoffeeShop::StartupReport
