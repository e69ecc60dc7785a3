#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora {
class Collider;
}

class OfficeUpgradeUI;

// The upgrade office on the shop floor: a trigger zone that shows the upgrade panel while the player stands
// in it, and initialises the panel once before its first frame (after the save has been restored).
class OfficeUpgrade : public Velmora::Component {
public:
    Velmora::Ref<OfficeUpgradeUI>
        ui; // the scene's single OfficeUpgradeUI, found at creation among inactive objects too

    bool IsPlayerInside() const { return playerColliders_ > 0; }

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Velmora::Collider& other) override;
    void OnTriggerExit(Velmora::Collider& other) override;

private:
    int playerColliders_ = 0; // the player's colliders now inside the zone
};
