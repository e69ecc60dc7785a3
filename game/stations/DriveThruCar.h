#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CustomerAngryUI;

// A car of the drive-thru lane; the lane moves it, serves it and destroys it. Sits at the root of a car
// template.
class DriveThruCar : public Velmora::Component {
public:
    Velmora::Ref<CustomerAngryUI> customerAngryUI; // set in the template; may be none

    // Shows the bubble (activates its object) while the car waits with nothing to take; none is skipped.
    void ToggleAngryUI(bool isAngry);
};
