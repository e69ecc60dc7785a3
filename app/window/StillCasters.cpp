/*
 * Tracks casters between frames by matching sorted pose keys, with no identity beyond the key.
 * Update merges this frame's keys with the previous frame's and with the cached set, giving each
 * caster a state and listing the areas that were vacated. SetArea then fills in areas for the
 * indices of that same Update, and those areas come back through left_ once their casters leave.
 */
#include "app/window/StillCasters.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace CoffeeShop::Window {

std::uint64_t StillCasters::PoseKey(int mesh, const glm::mat4& model) {
    // Hashes the matrix's exact bits, so the smallest change in any element makes a new pose.
    std::uint32_t words[16];
    std::memcpy(words, &model[0][0], sizeof words);
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(mesh);
    for (const std::uint32_t w : words) {
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    return h;
}

void StillCasters::Update(const std::vector<std::uint64_t>& poses, std::vector<State>& state) {
    order_.resize(poses.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::sort(order_.begin(), order_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return poses[a] < poses[b]; });
    state.assign(poses.size(), Moving);
    memberOf_.assign(poses.size(), -1);
    nextSeen_.clear();
    nextCached_.clear();
    left_.clear();
    // This frame's keys, the last frame's and the cached ones, all sorted, walked side by side.
    std::size_t s = 0, c = 0;
    for (const std::uint32_t i : order_) {
        const std::uint64_t key = poses[i];
        while (s < seen_.size() && seen_[s].key < key)
            ++s;
        int frames = 1;
        // Each match uses up one entry, so two casters with equal keys need two earlier entries to
        // both keep their count. A new pose starts at 1 and joins on its 30th Update in a row.
        if (s < seen_.size() && seen_[s].key == key) frames = std::min(seen_[s++].frames + 1, kSettleFrames);
        nextSeen_.push_back({key, frames});
        // Cached keys smaller than the current one can't match any later caster, as the keys
        // ascend: their casters have left.
        for (; c < cached_.size() && cached_[c].key < key; ++c)
            left_.push_back(cached_[c].area);
        const bool wasCached = c < cached_.size() && cached_[c].key == key;
        if (wasCached) {
            state[i] = Cached;
            nextCached_.push_back(cached_[c++]);
        } else if (frames >= kSettleFrames) {
            state[i] = Joined;
            // The area stays zero until SetArea supplies it.
            nextCached_.push_back({key, glm::vec4(0.0f)});
        } else {
            continue;
        }
        memberOf_[i] = static_cast<std::int32_t>(nextCached_.size() - 1);
    }
    for (; c < cached_.size(); ++c)
        left_.push_back(cached_[c].area);
    seen_.swap(nextSeen_);
    // Entries were appended in key order, so the new set is already sorted for the next merge, and
    // memberOf_ indexes it from here on.
    cached_.swap(nextCached_);
}

void StillCasters::SetArea(std::size_t pose, glm::vec4 area) {
    if (pose < memberOf_.size() && memberOf_[pose] >= 0)
        cached_[static_cast<std::size_t>(memberOf_[pose])].area = area;
}

void StillCasters::Clear() {
    cached_.clear();
    // Keeps SetArea from indexing the emptied set. seen_ keeps its counts, so settled casters
    // rejoin without waiting another 30 frames.
    std::fill(memberOf_.begin(), memberOf_.end(), -1);
}

} // namespace CoffeeShop::Window
