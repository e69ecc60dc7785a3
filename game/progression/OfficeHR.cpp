#include "game/progression/OfficeHR.h"

#include "engine/core/Scene.h"
#include "game/progression/OfficeHRUI.h"

void OfficeHR::Awake() {
    ui = scene().FindObjectOfType<OfficeHRUI>(true);
}

Velmora::Component* OfficeHR::Panel() const {
    return ui.Get();
}

void OfficeHR::InitializePanel() {
    ui->Initialize();
}
