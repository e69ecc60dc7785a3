/*
 * Polls a scene load once per frame and turns its progress into the bar's fill.
 */
#include "framework/SceneManagement/LoadingProgress.h"

#include "framework/Managers/RequiredReference.h"
#include "framework/UI/LoadingBar.h"

#include <algorithm>

namespace Velmora::SceneManagement {

float LoadingFill(float progress) {
    // Progress 0.45 gives 0.5; anything from 0.9 up gives 1.
    return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

// Parameters are taken by value because the coroutine outlives the call that started it.
Routine LoadWithBar(LoadStarter startLoad, Ref<UI::LoadingBar> bar, std::string owner, float fillAtStart) {
    const std::shared_ptr<const SceneLoadOperation> operation = startLoad();
    while (!operation->isDone()) {
        // Starting at 0.2, a half-finished load shows 0.2 + 0.8 * 0.5 = 0.6.
        const float fill = fillAtStart + (1.0f - fillAtStart) * LoadingFill(operation->progress());
        Managers::RequiredReference(bar, owner, "loadingBar").UpdateFill(fill);
        co_await Wait::NextFrame();
    }
}

} // namespace Velmora::SceneManagement
