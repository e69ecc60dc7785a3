#pragma once

#include "engine/animation/RuntimeAnimatorController.h"

#include <map>
#include <string>

namespace Velmora {

// Runs its base controller's machine but shows other clips: `overrides` maps a base clip name to the clip
// shown in its place. Without a base it has no states.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    AnimatorControllerPtr runtimeAnimatorController; // the base; may be null
    std::map<std::string, std::string> overrides;

    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(AnimatorControllerPtr base, std::string overrideName = {})
        : runtimeAnimatorController(std::move(base)) {
        name = std::move(overrideName);
    }

    std::string ClipFor(const AnimatorState& state) const override;
    const RuntimeAnimatorController& machine() const override;
};

} // namespace Velmora
