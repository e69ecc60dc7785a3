/*
 * Finds the upgrades panel even while its object is inactive.
 */
#include "game/progression/OfficeUpgrade.h"

#include "engine/core/Scene.h"
#include "game/progression/OfficeUpgradeUI.h"

UpgradePanel* OfficeUpgrade::FindPanel() const {
    return scene().FindObjectOfType<OfficeUpgradeUI>(true);
}
