#pragma once

#include "game/progression/OfficeZone.h"

// The HR office: shows the staff panel (OfficeHRUI) while the player stands in it.
class OfficeHR : public OfficeZone {
protected:
    UpgradePanel* FindPanel() const override;
};
