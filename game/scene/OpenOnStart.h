#pragma once

#include "engine/core/Component.h"

// Opens the IUnlockable on its object (a table that needs no unlock spot) once, before the first frame.
class OpenOnStart : public Velmora::Component {
protected:
    void Start() override;
};
