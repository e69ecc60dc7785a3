#pragma once

#include "engine/core/Ref.h"
#include "game/progression/OfficeZone.h"

class OfficeHRUI;

// The HR office: shows the staff panel while the player stands in it.
class OfficeHR : public OfficeZone {
public:
    Velmora::Ref<OfficeHRUI>
        ui; // the scene's single OfficeHRUI, found at creation among inactive objects too

protected:
    void Awake() override;
    Velmora::Component* Panel() const override;
    void InitializePanel() override;
};
