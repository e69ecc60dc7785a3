#pragma once

#include "game/progression/OfficeZone.h"

// The upgrade office: shows the upgrades panel (OfficeUpgradeUI) while the player stands in it.
class OfficeUpgrade : public OfficeZone {
protected:
    UpgradePanel* FindPanel() const override;
};
