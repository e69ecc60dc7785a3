#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora {
class Collider;
}

class UpgradePanel;

// An office on the shop floor: a trigger zone that shows its panel while the player stands in it, and has the
// panel initialised once before its first frame (after the save has been restored).
class OfficeZone : public Velmora::Component {
public:
    bool IsPlayerInside() const { return playerColliders_ > 0; }

protected:
    // The scene's single panel of this office's kind, or null.
    virtual UpgradePanel* FindPanel() const = 0;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Velmora::Collider& other) override;
    void OnTriggerExit(Velmora::Collider& other) override;

private:
    Velmora::Ref<UpgradePanel> panel_; // found at creation, among inactive objects too; none logs at start
    int playerColliders_ = 0;          // the player's colliders now inside the zone
};
