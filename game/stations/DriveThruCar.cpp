/*
 * Switches a car's anger bubble on and off for the lane.
 */
#include "game/stations/DriveThruCar.h"

#include "game/bubbles/CustomerAngryUI.h"

void DriveThruCar::ToggleAngryUI(bool isAngry) {
    if (customerAngryUI) customerAngryUI->gameObject().SetActive(isAngry);
}
