#pragma once

#include "engine/core/Ref.h"
#include "game/progression/OfficeZone.h"

class OfficeUpgradeUI;

// The upgrade office: shows the upgrades panel while the player stands in it.
class OfficeUpgrade : public OfficeZone {
public:
    Velmora::Ref<OfficeUpgradeUI>
        ui; // the scene's single OfficeUpgradeUI, found at creation among inactive objects too

protected:
    void Awake() override;
    Velmora::Component* Panel() const override;
    void InitializePanel() override;
};
