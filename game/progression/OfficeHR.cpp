/*
 * Finds the staff panel even while its object is inactive.
 */
#include "game/progression/OfficeHR.h"

#include "engine/core/Scene.h"
#include "game/progression/OfficeHRUI.h"

UpgradePanel* OfficeHR::FindPanel() const {
    return scene().FindObjectOfType<OfficeHRUI>(true);
}
