/*
 * Tests restored values against what the scene can accept: Clamp substitutes the nearest limit,
 * while InRange and Finite only answer and leave the fallback to the caller. Failures go through
 * Report, which also counts them for passed().
 */
#include "framework/Saving/StateCheck.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Velmora::Saving {

namespace {
std::string Range(std::int32_t min, std::int32_t max) {
    return std::to_string(min) + ".." + std::to_string(max);
}
} // namespace

std::int32_t StateCheck::Clamp(std::int32_t value, std::int32_t min, std::int32_t max,
                               std::string_view what) {
    if (value >= min && value <= max) return value;
    // Expects min <= max. Within 0..5, a saved -3 becomes 0 and an 8 becomes 5.
    const std::int32_t clamped = value < min ? min : max;
    Report(what, std::to_string(value) + " is outside " + Range(min, max) + "; " + std::to_string(clamped) +
                     " is used");
    return clamped;
}

bool StateCheck::InRange(std::int32_t value, std::int32_t min, std::int32_t max, std::string_view what) {
    // Both limits are included, so an index is checked up to size - 1; for an empty list that is
    // 0..-1, which no value passes.
    if (value >= min && value <= max) return true;
    Report(what, std::to_string(value) + " is outside " + Range(min, max) + "; the scene's value is kept");
    return false;
}

bool StateCheck::Finite(const std::optional<Utilities::SerializableVector3>& value, std::string_view what) {
    if (!value) {
        Report(what, "is missing; the scene's value is kept");
        return false;
    }
    if (std::isfinite(value->x) && std::isfinite(value->y) && std::isfinite(value->z)) return true;
    Report(what, "is not finite; the scene's value is kept");
    return false;
}

void StateCheck::Report(std::string_view what, const std::string& problem) {
    // Not reset anywhere, so one failure keeps passed() false for this object's lifetime.
    ++failures_;
    Log::Warning("save: " + component_ + ": saved " + std::string(what) + " " + problem);
}

} // namespace Velmora::Saving
