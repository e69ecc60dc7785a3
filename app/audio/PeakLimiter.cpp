#include "app/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace CoffeeShop::AudioOut {

PeakLimiter::PeakLimiter(std::size_t lookAhead, float limit, float release)
    : limit_(limit)
    , release_(release)
    , delay_(std::max<std::size_t>(lookAhead, 1), 0.0f)
    , peaks_(delay_.size() + 1) {}

void PeakLimiter::Process(float* samples, std::size_t count) {
    const std::size_t window = peaks_.size(); // the delayed sample, and every one after it
    for (std::size_t i = 0; i < count; ++i, ++at_) {
        const float x = samples[i];
        const float delayed = delay_[delayAt_];
        delay_[delayAt_] = x;
        delayAt_ = delayAt_ + 1 == delay_.size() ? 0 : delayAt_ + 1;

        if (peakCount_ > 0 && peaks_[front_].at + window <= at_) { // out of the window
            front_ = (front_ + 1) % window;
            --peakCount_;
        }
        // A quieter sample before a louder one can never be the loudest again.
        const float level = std::abs(x);
        while (peakCount_ > 0 && peaks_[(front_ + peakCount_ - 1) % window].level <= level)
            --peakCount_;
        peaks_[(front_ + peakCount_) % window] = {at_, level};
        ++peakCount_;
        const float ahead = peaks_[front_].level;

        const float target = ahead > limit_ ? limit_ / ahead : 1.0f;
        gain_ = target < gain_ ? target : std::min(target, gain_ + (1.0f - gain_) * release_);
        samples[i] = delayed * gain_;
    }
}

} // namespace CoffeeShop::AudioOut
