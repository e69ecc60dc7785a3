#include "game/scene/YieldToPanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

void YieldToPanels::Awake() {
    RequestHooks(Velmora::HookLateUpdate);
}

// After every panel has opened or closed for this frame, before it is drawn.
void YieldToPanels::LateUpdate() {
    Velmora::Canvas* shown = canvas.Get();
    if (!shown) return;
    const bool covered = std::any_of(panels.begin(), panels.end(),
                                     [](const auto& panel) { return panel && panel->activeInHierarchy(); });
    if (shown->enabled() == covered) shown->SetEnabled(!covered);
}
