// Fuzzing that gives the same verdict on every run: mutants of the checked-in inputs drawn from a fixed seed,
// each checked for the save round trip (fuzz/SaveRoundTrip.h) under the sanitizers. libFuzzer's own runs
// steer by coverage and differ from run to run, so CI uses this and the long runs use libFuzzer.
// Usage: save_decoder_mutate SEED MUTANTS ARTIFACT_DIR FILE_OR_DIR...
#include "fuzz/SaveRoundTrip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// One edit of the kinds that reach the decoder's checks: bits, record kinds, counts and lengths, cut and
// repeated spans, and spans of another input.
void Mutate(Bytes& b, const std::vector<Bytes>& inputs, std::mt19937& rng) {
    auto pick = [&](std::size_t n) {
        return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    static const std::int32_t kInts[] = {0,   1,   -1,         2,         5,       17,     80,
                                         255, 256, 0x7FFFFFFF, INT32_MIN, 1 << 20, 1 << 30};
    switch (pick(7)) {
    case 0:
        if (!b.empty()) b[pick(b.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
        break;
    case 1:
        if (!b.empty()) b[pick(b.size())] = static_cast<std::uint8_t>(pick(18)); // a record or member kind
        break;
    case 2:
        if (b.size() >= 4) {
            const std::int32_t v = kInts[pick(std::size(kInts))];
            const std::size_t at = pick(b.size() - 3);
            for (int i = 0; i < 4; ++i)
                b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
        }
        break;
    case 3: {
        const std::size_t at = pick(b.size() + 1), n = 1 + pick(16);
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + n)));
        break;
    }
    case 4:
        if (!b.empty()) {
            const std::size_t at = pick(b.size()), n = 1 + pick(std::min<std::size_t>(64, b.size() - at));
            const Bytes span(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
            b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), span.begin(), span.end());
        }
        break;
    case 5: {
        const Bytes& other = inputs[pick(inputs.size())];
        if (other.empty()) break;
        const std::size_t at = pick(other.size()),
                          n = 1 + pick(std::min<std::size_t>(256, other.size() - at));
        b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), other.begin() + static_cast<long>(at),
                 other.begin() + static_cast<long>(at + n));
        break;
    }
    default:
        b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), static_cast<std::uint8_t>(pick(256)));
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s SEED MUTANTS ARTIFACT_DIR FILE_OR_DIR...\n", argv[0]);
        return 2;
    }
    const unsigned seed = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const long mutants = std::strtol(argv[2], nullptr, 10);
    const fs::path artifacts = argv[3];
    std::vector<fs::path> files;
    for (int i = 4; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::directory_iterator(argv[i]))
                files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end()); // the same order on every machine
    std::vector<Bytes> inputs;
    for (const auto& f : files)
        inputs.push_back(ReadAll(f));
    if (inputs.empty()) return 2;

    auto check = [&](const Bytes& b, const std::string& what) {
        if (const char* failure = Velmora::Serialization::RoundTripFailure(b)) {
            const fs::path out = artifacts / ("mutant-" + std::to_string(seed) + "-" + what);
            std::ofstream(out, std::ios::binary)
                .write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
            std::fprintf(stderr, "%s: %s; reproducer %s\n", what.c_str(), failure, out.c_str());
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (!check(inputs[i], files[i].filename().string())) return 1;
    std::mt19937 rng(seed);
    for (long m = 0; m < mutants; ++m) {
        Bytes b = inputs[static_cast<std::size_t>(m) % inputs.size()];
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e)
            Mutate(b, inputs, rng);
        if (!check(b, std::to_string(m))) return 1;
    }
    std::printf("%zu inputs and %ld mutants of seed %u kept the round trip\n", inputs.size(), mutants, seed);
    return 0;
}
