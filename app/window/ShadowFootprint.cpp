/*
 * Projects each caster's box along the light onto the ground as a rectangle, then rasterises the
 * rectangles into a coarse grid that ground tiles are tested against. Reset fixes the light's
 * slope and height range that AddCaster relies on, AddCaster gathers rectangles and their common
 * bounds, and Finish sizes the grid from those bounds. Until Finish has run, MayShade answers
 * false everywhere.
 */
#include "app/window/ShadowFootprint.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace CoffeeShop::Window {

void ShadowFootprint::Reset(glm::vec3 travel, float low, float high) {
    // A light grazing the ground would throw endless shadows; past this slope they count as endless anyway.
    const float down = std::max(-travel.y, 0.05f * std::sqrt(travel.x * travel.x + travel.z * travel.z));
    // Sideways drift per unit of height: travel (1, -2, 0) gives (0.5, 0), so a top 3 above low_
    // lands 1.5 along x. Zero down, as for a zero travel, would divide by zero.
    shiftPerHeight_ = down > 0.0f ? glm::vec2(travel.x, travel.z) / down : glm::vec2(0.0f);
    low_ = low;
    high_ = std::max(low, high);
    rects_.clear();
    min_ = glm::vec2(1e30f);
    max_ = glm::vec2(-1e30f);
    columns_ = rows_ = 0;
    cells_.clear();
}

void ShadowFootprint::AddCaster(glm::vec3 min, glm::vec3 max) {
    if (max.y < low_) return;
    // The box's outline at its own height and where its top lands on the lowest ground, and every place
    // between (the sweep is convex in the shift).
    const glm::vec2 base(min.x, min.z), top(max.x, max.z);
    // The least shift: a box starting below high_ may touch ground at its own height, so its
    // shadow begins right under it.
    const glm::vec2 near = shiftPerHeight_ * std::max(0.0f, min.y - high_);
    const glm::vec2 far = shiftPerHeight_ * (max.y - low_);
    Rect r{glm::min(base + near, base + far) - kMargin, glm::max(top + near, top + far) + kMargin};
    rects_.push_back(r);
    min_ = glm::min(min_, r.min);
    max_ = glm::max(max_, r.max);
}

void ShadowFootprint::Finish() {
    if (rects_.empty()) return;
    constexpr int kMostCells = 512;
    const glm::vec2 extent = max_ - min_;
    // Above 256 units across, cells grow to keep the grid near 512 a side: 300 units give cells of
    // about 0.59.
    cell_ = std::max(kCell, std::max(extent.x, extent.y) / static_cast<float>(kMostCells));
    columns_ = std::max(1, static_cast<int>(std::ceil(extent.x / cell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil(extent.y / cell_)));
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    for (const Rect& r : rects_) {
        const int x0 = static_cast<int>((r.min.x - min_.x) / cell_),
                  z0 = static_cast<int>((r.min.y - min_.y) / cell_);
        // A rectangle ending on the outer bound can index one past the last cell, hence the clamp.
        const int x1 = std::min(columns_ - 1, static_cast<int>((r.max.x - min_.x) / cell_));
        const int z1 = std::min(rows_ - 1, static_cast<int>((r.max.y - min_.y) / cell_));
        for (int z = z0; z <= z1; ++z)
            std::fill_n(cells_.begin() + z * columns_ + x0, x1 - x0 + 1, 1);
    }
}

bool ShadowFootprint::MayShade(glm::vec2 min, glm::vec2 max) const {
    // Must come before the divisions below: it also covers the empty grid, whose bounds are still
    // inverted.
    if (cells_.empty() || max.x < min_.x || max.y < min_.y || min.x > max_.x || min.y > max_.y) return false;
    const int x0 = std::max(0, static_cast<int>((min.x - min_.x) / cell_));
    const int z0 = std::max(0, static_cast<int>((min.y - min_.y) / cell_));
    const int x1 = std::min(columns_ - 1, static_cast<int>((max.x - min_.x) / cell_));
    const int z1 = std::min(rows_ - 1, static_cast<int>((max.y - min_.y) / cell_));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (cells_[static_cast<std::size_t>(z * columns_ + x)]) return true;
    return false;
}

} // namespace CoffeeShop::Window
