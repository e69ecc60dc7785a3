#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Velmora::AI {
class Path;
}

class Customer;

// The line of customers waiting for a seat. Its spots are the waypoints of customerLine: waypoint 0 at the
// back, the last one at the front; the customer at list index i stands at waypoint (count - 1 - i).
//
// A customer destroyed while in line is dropped from it: queries skip it at once, and at the end of that
// frame the line moves up and onLeftQueue is announced for it, as for a customer that left for a seat.
class CustomerQueue : public Velmora::Component {
public:
    Velmora::Ref<Velmora::AI::Path> customerLine;      // set in the scene
    std::vector<Velmora::Ref<Customer>> customerQueue; // index 0 is the front of the line
    Velmora::Event<> onLeftQueue;                      // after every LeaveQueue, the line already moved up

    CustomerQueue();

    int GetPointsCount() const;
    bool IsInQueue(const Customer& customer) const;
    bool IsFirst(const Customer& customer) const;
    Customer* GetFirstCustomer() const;
    bool HasEmptyPosition() const;
    // Joins the back of the line; queuePosition is its spot, or zero when the line is full or it already
    // stands in it.
    bool TryEnterQueue(Customer& customer, glm::vec3& queuePosition);
    // Only for a customer in line.
    glm::vec3 GetCustomerQueuePosition(const Customer& customer) const;
    glm::vec3 GetFirstQueuePosition() const;
    // Leaves the line (if in it), sends everyone left to their spots anew, then announces onLeftQueue.
    void LeaveQueue(Customer& customer);

protected:
    void LateUpdate() override;

private:
    void AdvanceQueue();
    int GetCustomerQueuePositionIndex(const Customer& customer) const;
    // Drops destroyed customers; each counts as a departure to announce at the end of the frame.
    void ForgetDestroyed() const;
    mutable int pendingDepartures_ = 0;
};
