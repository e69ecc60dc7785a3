#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace CoffeeShop::AudioOut {

// A look-ahead peak limiter: the output is `lookAhead` samples late, and its gain already follows the loudest
// of the samples still to come, so a peak arrives with the gain down and keeps its shape. The gain drops at
// once and recovers by `release` of the way to unity each sample. Constant work per sample.
class PeakLimiter {
public:
    PeakLimiter(std::size_t lookAhead, float limit, float release);

    void Process(float* samples, std::size_t count); // in place
    float gain() const { return gain_; }             // 1 when idle

private:
    struct Peak {
        std::uint64_t at;
        float level;
    };
    float limit_, release_;
    float gain_ = 1.0f;
    std::vector<float> delay_;
    std::size_t delayAt_ = 0;
    // The window's candidates for its loudest sample: a ring of levels, falling from the front.
    std::vector<Peak> peaks_;
    std::size_t front_ = 0, peakCount_ = 0;
    std::uint64_t at_ = 0;
};

} // namespace CoffeeShop::AudioOut
