#pragma once

// The game logic of an object that an unlock spot guards (a table opens for business). Told on every
// unlock, also when a saved spot re-announces itself at start, so Unlock() must be safe to repeat.
class IUnlockable {
public:
    virtual ~IUnlockable() = default;
    virtual void Unlock() = 0;
};
