#pragma once

#include "engine/core/Component.h"

namespace Velmora {
class Collider;
}

// An office on the shop floor: a trigger zone that shows its panel while the player stands in it, and has the
// panel initialised once before its first frame (after the save has been restored).
class OfficeZone : public Velmora::Component {
public:
    bool IsPlayerInside() const { return playerColliders_ > 0; }

protected:
    // The panel's component, or null when the scene has none.
    virtual Velmora::Component* Panel() const = 0;
    virtual void InitializePanel() = 0;

    void Start() override;
    void OnTriggerEnter(Velmora::Collider& other) override;
    void OnTriggerExit(Velmora::Collider& other) override;

private:
    int playerColliders_ = 0; // the player's colliders now inside the zone
};
