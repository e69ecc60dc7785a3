// The decoder's peak memory is bounded by its input, whatever the input claims: checked in a child process
// whose address space is limited the way `ulimit -v` limits it.
#include "engine/serialization/SaveDocumentMapping.h"
#include "tests/engine/serialization/HostileStreams.h"
#include "tests/engine/serialization/SampleSaves.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Velmora::Serialization {
namespace {

using Hostile::NullRuns;
using Hostile::TinyStrings;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // the sanitizer reserves terabytes of address space up front
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kMB = 1u << 20;

std::size_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kb = 0;
    while (status >> key)
        if (key == "VmSize:" && status >> kb) return kb * 1024;
    return 0;
}

// Runs `body` in a child whose address space may grow by `extra` bytes; its exit status, or 128 + the signal
// that ended it.
int InChildWithAddressSpace(std::size_t extra, const std::function<int()>& body) {
    const std::size_t limit = AddressSpaceInUse() + extra;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_AS, &rl);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

enum Outcome { kRead = 0, kRejected = 1, kOutOfMemory = 2 };

int Read(const std::vector<std::uint8_t>& bytes, const DecodeLimits& limits = {}) {
    auto doc = ReadSave(bytes, RecordRegistry::Game(), limits);
    if (doc) return kRead;
    return doc.error().message.find("out of memory") != std::string::npos ? kOutOfMemory : kRejected;
}

TEST(DecodeMemory, HostileFilesStayWithinSixteenTimesTheirSizePlus64MB) {
    if (kSanitized) GTEST_SKIP() << "address space limits do not work under the sanitizer";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {{"1 MB of null runs", NullRuns(kMB)},
                          {"10 MB of null runs", NullRuns(10 * kMB)},
                          {"10 MB of tiny strings", TinyStrings(10 * kMB)}};
    for (const Case& c : cases) {
        // Refused by the decoder's own bound, not by the allocator failing.
        EXPECT_EQ(InChildWithAddressSpace(16 * c.bytes.size() + 64 * kMB, [&] { return Read(c.bytes); }),
                  kRejected)
            << c.name;
    }
}

TEST(DecodeMemory, ALargeRealSaveReadsWithinTheSameBound) {
    if (kSanitized) GTEST_SKIP() << "address space limits do not work under the sanitizer";
    const auto bytes = WriteSave(Samples::Large(20000)).value();
    ASSERT_GT(bytes.size(), 2 * kMB);
    EXPECT_EQ(InChildWithAddressSpace(16 * bytes.size() + 64 * kMB, [&] { return Read(bytes); }), kRead);
}

TEST(DecodeMemory, RunningOutOfMemoryIsARejectionNotACrash) {
    if (kSanitized) GTEST_SKIP() << "address space limits do not work under the sanitizer";
    DecodeLimits generous;
    generous.memoryPerInputByte = 1000;
    const auto bytes = NullRuns(2 * kMB);
    EXPECT_EQ(InChildWithAddressSpace(32 * kMB, [&] { return Read(bytes, generous); }), kOutOfMemory);
}

} // namespace
} // namespace Velmora::Serialization
