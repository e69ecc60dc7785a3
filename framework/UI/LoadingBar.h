#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <limits>

namespace Velmora {
class Image;
}

namespace Velmora::UI {

// A bar that fills over a random waiting time. Idle for `startDelay` seconds after it wakes; then it takes
// fill values (scene time / timeToFinish every frame, and whatever a loader feeds it) until one reaches 1:
// it then raises onLoadingDone, once, and ignores every later value, keeping its last fill. It is the fill's
// only writer.
class LoadingBar : public Component {
public:
    Ref<Image> fillImage;        // set in the scene
    float minWaitingTime = 6.0f; // seconds
    float maxWaitingTime = 10.0f;
    float startDelay = 1.0f; // seconds; set before it wakes
    Event<> onLoadingDone;
    float timeToFinish = std::numeric_limits<float>::infinity(); // scene time at which the bar is full
    bool isLoading = false;

    LoadingBar() { RequestHooks(HookUpdate); }

    // progress: a fraction of full; values of 1 and more end the loading.
    void UpdateFill(float progress);

protected:
    void Awake() override;
    void Update() override;

private:
    Routine WaitThenFill();
    void StartFilling();
};

} // namespace Velmora::UI
