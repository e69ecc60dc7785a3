#pragma once

#include "framework/Utilities/SerializableVector3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Saving {

// Checks, in RestoreState, of values that read fine but cannot be applied (a negative count, an index past
// its list, a non-finite position). Each failed check is reported once, as a warning naming the component
// and the value; the caller keeps its scene default or takes the clamped value.
class StateCheck {
public:
    // `component` names the owner in reports, e.g. "TutorialManager on 'tutorial'".
    explicit StateCheck(std::string component)
        : component_(std::move(component)) {}

    // `value` limited to [min, max].
    std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max, std::string_view what);
    // True when min <= value <= max.
    bool InRange(std::int32_t value, std::int32_t min, std::int32_t max, std::string_view what);
    // True when present and all three components are finite.
    bool Finite(const std::optional<Utilities::SerializableVector3>& value, std::string_view what);

    bool passed() const { return failures_ == 0; }

private:
    void Report(std::string_view what, const std::string& problem);
    std::string component_;
    int failures_ = 0;
};

} // namespace Velmora::Saving
