/*
 * Marks areas of a square texel map on a grid of 16-texel cells and hands them back as a few
 * rectangles that do not overlap. Until Reset gives a size, Add clips everything away. Marks pile
 * up until the next Reset, as reading them clears nothing.
 */
#include "app/window/MapPatches.h"

#include <algorithm>
#include <cmath>

namespace CoffeeShop::Window {

void MapPatches::Reset(int size) {
    size_ = std::max(size, 0);
    // Rounded up, so a side that is no multiple of the cell is covered to its edge: 1000 texels
    // give 63 cells.
    cells_ = (size_ + kCell - 1) / kCell;
    marked_ = 0;
    grid_.assign(static_cast<std::size_t>(cells_) * static_cast<std::size_t>(cells_), 0);
}

void MapPatches::Add(const glm::vec4& area) {
    const float edge = static_cast<float>(size_);
    const float x0 = std::clamp(area.x, 0.0f, edge), y0 = std::clamp(area.y, 0.0f, edge);
    const float x1 = std::clamp(area.z, 0.0f, edge), y1 = std::clamp(area.w, 0.0f, edge);
    if (!(x0 < x1 && y0 < y1)) return;
    const int c0 = static_cast<int>(x0) / kCell, r0 = static_cast<int>(y0) / kCell;
    // The far edges are exclusive: x1 = 32 gives (32 - 1) / 16 = 1 and leaves cell 2 alone, while
    // 32.5 rounds up to 33 and marks it.
    const int c1 = (static_cast<int>(std::ceil(x1)) - 1) / kCell,
              r1 = (static_cast<int>(std::ceil(y1)) - 1) / kCell;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            unsigned char& cell = grid_[static_cast<std::size_t>(r * cells_ + c)];
            marked_ += cell ? 0 : 1;
            cell = 1;
        }
}

float MapPatches::coverage() const {
    return cells_ ? static_cast<float>(marked_) / static_cast<float>(cells_ * cells_) : 0.0f;
}

std::vector<glm::vec4> MapPatches::Rectangles() const {
    struct Run {
        int c0, c1, r0;
    };
    std::vector<glm::vec4> out;
    std::vector<Run> open, next;
    auto close = [&](const Run& run, int r1) {
        out.emplace_back(static_cast<float>(run.c0 * kCell), static_cast<float>(run.r0 * kCell),
                         static_cast<float>(std::min(run.c1 * kCell, size_)),
                         static_cast<float>(std::min(r1 * kCell, size_)));
    };
    // One pass beyond the last row finds no runs, so whatever is still open gets closed there.
    for (int r = 0; r <= cells_; ++r) {
        next.clear();
        for (int c = 0; r < cells_ && c < cells_;) {
            if (!grid_[static_cast<std::size_t>(r * cells_ + c)]) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < cells_ && grid_[static_cast<std::size_t>(r * cells_ + end)])
                ++end;
            Run run{c, end, r};
            // An open run over the same columns hands its first row on: columns 2 and 3 marked in
            // rows 1 and 2 come out once, as 32, 16, 64, 48.
            for (Run& o : open)
                if (o.c0 == c && o.c1 == end) {
                    run.r0 = o.r0;
                    o.c1 = o.c0; // carried on: not closed below
                }
            next.push_back(run);
            c = end;
        }
        for (const Run& o : open)
            if (o.c1 > o.c0) close(o, r);
        open.swap(next);
    }
    return out;
}

} // namespace CoffeeShop::Window
