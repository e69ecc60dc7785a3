// The standard shop on autopilot; each window (FROM minutes into the run, SPAN minutes long) is played inside
// CollectedSpan, so that callgrind counts only the grown shop's frames:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='CollectedSpan*'
//            build/release/bench/app/app_profile_run 21 4
// Instructions a frame are the collected total over SPAN * 3600. Under callgrind each window is written to a
// profile of its own (callgrind.out.PID.N), with call counts of that window alone, so one 10-hour run reads
// the frame at 10 minutes and at hours 1, 5 and 10:
//   app_profile_run 10 1 60 1 300 1 600 1
// With --instr-atstart=no as well, the play up to each window runs uninstrumented, several times faster.
#include "bench/app/ShopBenchKit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

[[gnu::noinline]] void CollectedSpan(BenchShop& shop, double seconds) {
    shop.Play(seconds);
}

int main(int argc, char** argv) {
    struct Window {
        double from, span;
    };
    std::vector<Window> windows;
    if (argc <= 1) windows.push_back({21.0, 4.0});
    for (int i = 1; i < argc; i += 2) {
        const double from = std::atof(argv[i]);
        const double span = i + 1 < argc ? std::atof(argv[i + 1]) : 4.0;
        const double end = windows.empty() ? 0.0 : windows.back().from + windows.back().span;
        if (!(from >= end) || !(span > 0.0)) {
            std::fprintf(stderr,
                         "usage: app_profile_run [FROM_MINUTES SPAN_MINUTES]...  (windows in order)\n");
            return 2;
        }
        windows.push_back({from, span});
    }
    BenchShop shop;
    double played = 0.0;
    for (const Window& w : windows) {
        shop.Play((w.from - played) * 60.0);
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        CollectedSpan(shop, w.span * 60.0);
        const std::string name = "window at " + std::to_string(static_cast<int>(w.from)) + " min";
        CALLGRIND_DUMP_STATS_AT(name.c_str());
        CALLGRIND_STOP_INSTRUMENTATION;
        played = w.from + w.span;
        std::printf("%s: %.0f frames collected\n", name.c_str(), w.span * 3600.0);
        std::fflush(stdout);
    }
    return 0;
}
