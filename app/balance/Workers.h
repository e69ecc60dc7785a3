#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace CoffeeShop::Balance {

struct Job {
    std::vector<std::string> argv; // argv[0]: the program
    std::filesystem::path log;     // its stderr
};
struct JobResult {
    int exitCode = -1; // -1: it could not start or was killed
    std::string out;   // its stdout
};

// Runs every job as a process, at most `workers` at a time, and returns the results in the jobs' order,
// whatever order they finished in. `done` is called after each one with the count finished so far (on one
// thread at a time).
std::vector<JobResult> RunJobs(const std::vector<Job>& jobs, int workers,
                               const std::function<void(int)>& done);

} // namespace CoffeeShop::Balance
