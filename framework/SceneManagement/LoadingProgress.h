#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/SceneLoadOperation.h"

#include <functional>
#include <memory>
#include <string>

namespace Velmora::UI {
class LoadingBar;
}

namespace Velmora::SceneManagement {

// The bar's fill for a load's progress: the engine's 0.9 (built, about to replace the scene) is full.
float LoadingFill(float progress);

// The loaders' routine: starts the load (at once, inside StartRoutine), then feeds its fill to the bar in
// that frame and every frame after, until the load is done. With a `fillAtStart` the bar is that full when
// the load starts, and the load's fill takes it from there to full. An error of `startLoad` or a bar that is
// not set (or gone) stops the routine; the engine reports it.
using LoadStarter = std::function<std::shared_ptr<const SceneLoadOperation>()>;
Routine LoadWithBar(LoadStarter startLoad, Ref<UI::LoadingBar> bar, std::string owner,
                    float fillAtStart = 0.0f);

} // namespace Velmora::SceneManagement
