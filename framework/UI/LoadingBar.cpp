/*
 * Picks a random finish time on the scene clock, then sends the clock's share of it to the fill
 * image each frame. Until StartFilling runs, isLoading is false and those values are ignored.
 */
#include "framework/UI/LoadingBar.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "framework/Managers/RequiredReference.h"

namespace Velmora::UI {

void LoadingBar::Awake() {
    if (startDelay > 0.0f)
        StartRoutine(WaitThenFill());
    else
        StartFilling();
}

Routine LoadingBar::WaitThenFill() {
    co_await Wait::Seconds(startDelay);
    StartFilling();
}

void LoadingBar::StartFilling() {
    // The fill counts from the level load, not from this moment: starting at 1 s with a random
    // wait of 7 s, the bar opens at 1/8.
    timeToFinish = time().timeSinceLevelLoad() + random().Range(minWaitingTime, maxWaitingTime);
    isLoading = true;
}

void LoadingBar::Update() {
    UpdateFill(time().timeSinceLevelLoad() / timeToFinish);
}

void LoadingBar::UpdateFill(float progress) {
    if (!isLoading) return;
    Managers::RequiredReference(fillImage, "LoadingBar on '" + gameObject().name + "'", "fillImage")
        .SetFillAmount(progress);
    if (progress >= 1.0f) {
        // Cleared before the event, so a listener that calls UpdateFill cannot raise it again.
        isLoading = false;
        onLoadingDone.Raise();
    }
}

} // namespace Velmora::UI
