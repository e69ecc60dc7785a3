#pragma once

#include <glm/vec4.hpp>
#include <vector>

namespace CoffeeShop::Window {

// Areas of a square texel map, gathered on a coarse grid and given back as a few rectangles that cover them
// (to the grid's cells): where the live shadow map has to be brought back to the cached one.
class MapPatches {
public:
    static constexpr int kCell = 16; // texels

    // Forgets every area; `size` is the map's side in texels.
    void Reset(int size);
    // Texels [x0, x1) x [y0, y1), clipped to the map.
    void Add(const glm::vec4& area);

    bool empty() const { return marked_ == 0; }
    // The covered share of the map, 0 to 1.
    float coverage() const;
    // Rectangles (x0, y0, x1, y1 texels, within the map) covering every marked cell once: runs of marked
    // cells along each row, with equal runs in consecutive rows merged.
    std::vector<glm::vec4> Rectangles() const;

private:
    int size_ = 0, cells_ = 0, marked_ = 0;
    std::vector<unsigned char> grid_; // cells_ x cells_, row by row
};

} // namespace CoffeeShop::Window
