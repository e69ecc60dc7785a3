#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace CoffeeShop::Window {

// Where the key light's shadows can fall on level ground between two heights: each caster's box swept along
// the light down to the ground, marked on a grid. Ground that no caster can darken is drawn without a
// shadow lookup, the one per-pixel cost a software renderer feels over a screen of floor.
class ShadowFootprint {
public:
    // Starts over for light travelling along `travel` (pointing down) onto ground with tops in [low, high].
    void Reset(glm::vec3 travel, float low, float high);
    // A caster's world box; boxes wholly below `low` shade no ground.
    void AddCaster(glm::vec3 min, glm::vec3 max);
    // Marks the grid; call after the last AddCaster.
    void Finish();

    // True if a shadow may touch the ground rectangle [min, max] (world x and z); conservative.
    bool MayShade(glm::vec2 min, glm::vec2 max) const;
    // The rectangle holding every footprint; empty (min > max) when nothing casts.
    glm::vec2 min() const { return min_; }
    glm::vec2 max() const { return max_; }

    // Grid cells, world units (coarser for a very wide footprint); and the reach of the shadow lookup's
    // filter and offset around a footprint.
    static constexpr float kCell = 0.5f;
    static constexpr float kMargin = 0.15f;

private:
    struct Rect {
        glm::vec2 min, max;
    };
    glm::vec2 shiftPerHeight_{0.0f};
    float low_ = 0.0f, high_ = 0.0f;
    std::vector<Rect> rects_;
    glm::vec2 min_{1e30f}, max_{-1e30f};
    float cell_ = kCell;
    int columns_ = 0, rows_ = 0;
    std::vector<unsigned char> cells_;
};

} // namespace CoffeeShop::Window
