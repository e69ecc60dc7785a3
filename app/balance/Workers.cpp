/*
 * Runs external programs through a pool of threads, where each thread starts one child, drains its
 * output and waits for it before taking another job. An atomic counter hands out job indices, and
 * a thread writes just the result slot of its index, so the slots need no lock. The mutex covers
 * the progress count and its callback.
 */
#include "app/balance/Workers.h"

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace CoffeeShop::Balance {
namespace {

JobResult RunOne(const Job& job) {
    JobResult result;
    int pipeFds[2];
    // Close-on-exec keeps children started by other threads from inheriting the write end, which
    // would delay end-of-file here.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, job.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (const auto& a : job.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy must go before reading, or read() would never report end-of-file.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        result.out.append(buffer, static_cast<std::size_t>(n));
    }
    // Waiting comes after draining, since a child blocked on a full pipe could not exit.
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

std::vector<JobResult> RunJobs(const std::vector<Job>& jobs, int workers,
                               const std::function<void(int)>& done) {
    std::vector<JobResult> results(jobs.size());
    std::atomic<std::size_t> next{0};
    std::mutex report;
    int finished = 0;
    auto work = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) {
            results[i] = RunOne(jobs[i]);
            const std::lock_guard lock(report);
            if (done) done(++finished);
        }
    };
    std::vector<std::thread> threads;
    const int count = std::max(1, std::min<int>(workers, static_cast<int>(jobs.size())));
    for (int t = 0; t < count; ++t)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
    return results;
}

} // namespace CoffeeShop::Balance
