/*
 * Checks PeakLimiter against a plain reference that is slow but easy to follow. TestSignal makes
 * one fixed input, both limiters process it with the same settings, and their outputs must be
 * equal sample by sample for each look-ahead and block size.
 */
#include "app/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using CoffeeShop::AudioOut::PeakLimiter;

namespace {

// The limiter as first written: it rescans the whole look-ahead at every sample.
std::vector<float> ScanningLimiter(std::vector<float> s, std::size_t lookAhead, float limit, float release) {
    std::vector<float> delay(lookAhead, 0.0f);
    std::size_t at = 0;
    float gain = 1.0f;
    for (float& x : s) {
        const float delayed = delay[at];
        delay[at] = x;
        at = (at + 1) % delay.size();
        // The line above has overwritten this sample in the ring, so it is counted separately; the
        // window is lookAhead + 1 samples long.
        float ahead = std::abs(delayed);
        for (float v : delay)
            ahead = std::max(ahead, std::abs(v));
        const float target = ahead > limit ? limit / ahead : 1.0f;
        // The gain falls at once but recovers by a fraction of the distance to 1, and never passes
        // the target. With a limit of 0.9, a peak of 1.8 sets it to 0.5; a release of 0.1 would
        // then give 0.55.
        gain = target < gain ? target : std::min(target, gain + (1.0f - gain) * release);
        x = delayed * gain;
    }
    return s;
}

// Bursts of noise over and under the limit, single spikes, plateaus of one level (ties in the window) and
// silence, from a fixed generator.
std::vector<float> TestSignal() {
    std::vector<float> s;
    std::uint32_t r = 12345;
    const auto next = [&r] {
        // Unsigned arithmetic wraps by definition, and the upper 24 bits fit a float exactly, so
        // the values lie from -1 up to just below 1.
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    for (float loudness : {0.3f, 2.5f, 0.0f, 1.2f, 0.85f, 4.0f, 0.05f}) {
        for (int i = 0; i < 3000; ++i)
            s.push_back(loudness * next());
        for (int i = 0; i < 60; ++i)
            s.push_back(i % 20 == 0 ? loudness * 2.0f : 0.0f);
        // Eighty equal samples fill the whole 45-sample window with ties, but not the 200-sample
        // one.
        s.insert(s.end(), 80, -loudness);
    }
    return s;
}

TEST(PeakLimiter, GivesTheScanningLimitersOutputBitForBitInAnyBlockSize) {
    const std::vector<float> in = TestSignal();
    for (std::size_t lookAhead : {1u, 2u, 45u, 200u}) {
        const float release = 1.0f - std::exp(-1.0f / (0.25f * 44100.0f));
        const std::vector<float> expected = ScanningLimiter(in, lookAhead, 0.9f, release);
        // The signal has 21980 samples, so blocks of 512 also cover a short last call of 476.
        for (std::size_t block : {1u, 7u, 512u}) {
            PeakLimiter limiter(lookAhead, 0.9f, release);
            std::vector<float> out = in;
            for (std::size_t at = 0; at < out.size(); at += block)
                limiter.Process(out.data() + at, std::min(block, out.size() - at));
            std::size_t differ = 0;
            for (std::size_t i = 0; i < out.size(); ++i)
                differ += out[i] != expected[i];
            EXPECT_EQ(differ, 0u) << "look-ahead " << lookAhead << ", blocks of " << block;
        }
    }
}

} // namespace
