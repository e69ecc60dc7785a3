#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora {
class Transform;
}

class Customer;

// One chair, claimed by at most one customer at a time. A seat whose customer no longer exists is free.
class Seat : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Transform>
        seatPosition; // set in the scene: the sitting pose (world position, rotation)
    Velmora::Ref<Customer> occupyingCustomer;

    Velmora::Transform* GetSeatPosition() const;
    Customer* GetOccupyingCustomer() const;
    bool IsOccupied() const;
    void SetOccupied(Customer& customer);
    void SetUnoccupied();
};
