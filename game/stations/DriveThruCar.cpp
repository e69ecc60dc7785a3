#include "game/stations/DriveThruCar.h"

#include "game/customers/CustomerAngryUI.h"

void DriveThruCar::ToggleAngryUI(bool isAngry) {
    if (customerAngryUI) customerAngryUI->gameObject().SetActive(isAngry);
}
