#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Velmora {

// The scene's seedable generator (PCG32). The same seed gives the same sequence on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(std::uint64_t seed);

    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max): the upper bound is excluded. Returns min when max <= min.
    int Range(int min, int max);
    // Uniform in [0, 1].
    float Value();
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    std::uint32_t NextUInt();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

} // namespace Velmora
