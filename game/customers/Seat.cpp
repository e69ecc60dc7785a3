/*
 * Records a seat's claim as a reference to its customer, made when the guest sets out and void
 * once that customer is destroyed.
 */
#include "game/customers/Seat.h"

#include "engine/core/Transform.h"
#include "game/customers/Customer.h"

Velmora::Transform* Seat::GetSeatPosition() const {
    return seatPosition.Get();
}

Customer* Seat::GetOccupyingCustomer() const {
    return occupyingCustomer.Get();
}

bool Seat::IsOccupied() const {
    return occupyingCustomer.isAlive();
}

void Seat::SetOccupied(Customer& customer) {
    occupyingCustomer = &customer;
}

void Seat::SetUnoccupied() {
    occupyingCustomer.Reset();
}
