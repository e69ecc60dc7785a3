#include "game/progression/OfficeUpgrade.h"

#include "engine/core/Scene.h"
#include "game/progression/OfficeUpgradeUI.h"

void OfficeUpgrade::Awake() {
    ui = scene().FindObjectOfType<OfficeUpgradeUI>(true);
}

Velmora::Component* OfficeUpgrade::Panel() const {
    return ui.Get();
}

void OfficeUpgrade::InitializePanel() {
    ui->Initialize();
}
