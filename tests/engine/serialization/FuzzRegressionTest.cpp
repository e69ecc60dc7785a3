// Every input the fuzzer is seeded with or has found a fault with, replayed through its property.
#include "fuzz/SaveRoundTrip.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Velmora::Serialization {
namespace {

namespace fs = std::filesystem;

TEST(SaveFuzzRegressions, EveryCheckedInInputKeepsTheRoundTrip) {
    std::size_t replayed = 0;
    for (const char* dir : {"corpus", "regressions"}) {
        const fs::path root = fs::path(VELMORA_SOURCE_DIR) / "fuzz" / dir;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const auto& entry : fs::directory_iterator(root)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
            const char* failure = RoundTripFailure(bytes);
            EXPECT_EQ(failure, nullptr) << entry.path().filename() << ": " << failure;
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 7u);
}

} // namespace
} // namespace Velmora::Serialization
