#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace CoffeeShop::Balance {

struct LabOptions {
    int runs = 16;
    double minutes = 10.0;
    std::uint64_t seedFrom = 1;
    // FILE:/json/pointer=VALUE, where FILE is a file of assets/shop; VALUE may list several values
    // ("1,2,3"): the lab then runs once per value, and once per combination of several such lists.
    std::vector<std::string> sets;
    double awayMinutes = 0.0;
    std::filesystem::path csv;  // one row per run
    std::filesystem::path plot; // money earned and tables open, p10-p90 bands and the median
    int jobs = 0;               // 0: the machine's cores
    bool checkPacing = false;   // fail unless the median run and 90% of runs meet the pacing targets
    std::filesystem::path assetsDir;
    std::filesystem::path executable; // the coffee-shop program the workers run
    std::string crowd;                // passed on to the workers as --crowd when set
};

// Runs the lab: one JSON line on `out` per variant, progress and wall time on `err`. Returns the exit code
// (2 for a bad option or a bad override, named before any run starts; 1 when a run failed or pacing
// failed).
int RunLab(const LabOptions& options, std::ostream& out, std::ostream& err);

// `balance ...` under `app`, filling `options`. Returns the command, so the caller can tell whether it ran.
CLI::App* AddBalanceCommand(CLI::App& app, LabOptions& options);

} // namespace CoffeeShop::Balance
