/*
 * Start unlocks each sibling component that implements IUnlockable; the cast skips the others.
 */
#include "game/scene/OpenOnStart.h"

#include "engine/core/GameObject.h"
#include "game/shop/IUnlockable.h"

void OpenOnStart::Start() {
    for (const auto& c : gameObject().components())
        if (auto* unlockable = dynamic_cast<IUnlockable*>(c.get())) unlockable->Unlock();
}
