#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace CoffeeShop::Window {

// Which shadow casters hold still, told apart by pose alone (a caster is its mesh and model matrix, so a
// moved, added or removed caster is a new pose). Poses unchanged for kSettleFrames frames in a row join the
// cached set, whose shadows the renderer keeps in a map of their own; each cached caster carries the area
// of that map it covers, so a change redraws only where it happened.
class StillCasters {
public:
    static constexpr int kSettleFrames = 30;
    enum State : char { Moving, Cached, Joined };

    static std::uint64_t PoseKey(int mesh, const glm::mat4& model);

    // This frame's casters, by pose key: sets state[i] (Joined: settled this frame, to be added to the cached
    // map) and collects the areas of cached casters that are gone or moved.
    void Update(const std::vector<std::uint64_t>& poses, std::vector<State>& state);
    // The area a Joined caster (by its index in Update's poses) covers, for when it leaves again.
    void SetArea(std::size_t pose, glm::vec4 area);
    // Areas of the cached casters that left in the last Update.
    const std::vector<glm::vec4>& leftAreas() const { return left_; }
    // Empties the cached set: every settled caster joins again in the next Update.
    void Clear();

    std::size_t cachedCount() const { return cached_.size(); }

private:
    struct Seen {
        std::uint64_t key;
        int frames; // in a row, up to kSettleFrames
    };
    struct Member {
        std::uint64_t key;
        glm::vec4 area;
    };
    std::vector<Seen> seen_, nextSeen_; // sorted by key; repeated keys are separate casters
    std::vector<Member> cached_, nextCached_;
    std::vector<std::uint32_t> order_;
    std::vector<std::int32_t> memberOf_; // pose index -> its place in cached_, or -1
    std::vector<glm::vec4> left_;
};

} // namespace CoffeeShop::Window
