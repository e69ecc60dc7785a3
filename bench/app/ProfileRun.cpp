// The standard shop on autopilot for FROM minutes, then SPAN minutes inside CollectedSpan, so that callgrind
// counts only the grown shop's frames:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='CollectedSpan*'
//            build/release/bench/app/app_profile_run 21 4
// Instructions a frame are the collected total over SPAN * 3600.
#include "bench/app/ShopBenchKit.h"

#include <cstdio>
#include <cstdlib>

[[gnu::noinline]] void CollectedSpan(BenchShop& shop, double seconds) {
    shop.Play(seconds);
}

int main(int argc, char** argv) {
    const double from = argc > 1 ? std::atof(argv[1]) : 21.0;
    const double span = argc > 2 ? std::atof(argv[2]) : 4.0;
    if (!(from >= 0.0) || !(span > 0.0)) {
        std::fprintf(stderr, "usage: app_profile_run [FROM_MINUTES] [SPAN_MINUTES]\n");
        return 2;
    }
    BenchShop shop;
    shop.Play(from * 60.0);
    CollectedSpan(shop, span * 60.0);
    std::printf("frames collected: %.0f\n", span * 3600.0);
    return 0;
}
