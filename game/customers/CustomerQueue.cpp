/*
 * Keeps the line as an ordered list and turns list indexes into waypoints. Queries about who is in
 * line first drop destroyed customers but only count them; LateUpdate then moves the line up and
 * announces them, so a query never sends anyone walking or raises an event. LeaveQueue does both
 * at once.
 */
#include "game/customers/CustomerQueue.h"

#include "framework/AI/Path.h"
#include "framework/Managers/RequiredReference.h"
#include "game/customers/Customer.h"

#include <algorithm>
#include <stdexcept>

namespace {
bool IsGone(const Velmora::Ref<Customer>& ref) {
    const Customer* customer = ref.Get();
    return !customer || customer->isBeingDestroyed() || customer->gameObject().isBeingDestroyed();
}
} // namespace

CustomerQueue::CustomerQueue() {
    RequestHooks(Velmora::HookLateUpdate);
}

void CustomerQueue::ForgetDestroyed() const {
    // Queries stay const for callers; the queue itself is never a const object.
    auto& line = const_cast<std::vector<Velmora::Ref<Customer>>&>(customerQueue);
    const auto removed = std::erase_if(line, IsGone);
    pendingDepartures_ += static_cast<int>(removed);
}

void CustomerQueue::LateUpdate() {
    ForgetDestroyed();
    if (pendingDepartures_ == 0) return;
    // Emptied before the handlers run: they may add customers, which purges the line again, and
    // departures counted then wait for the next LateUpdate.
    const int departures = std::exchange(pendingDepartures_, 0);
    if (!customerQueue.empty()) AdvanceQueue();
    // One event per departure: two customers destroyed in a frame give two events, and so two
    // replacements.
    for (int i = 0; i < departures; ++i)
        onLeftQueue.Raise();
}

int CustomerQueue::GetPointsCount() const {
    return Velmora::Managers::RequiredReference(customerLine, "CustomerQueue", "customerLine")
        .GetPointsCount();
}

bool CustomerQueue::IsInQueue(const Customer& customer) const {
    ForgetDestroyed();
    return std::find(customerQueue.begin(), customerQueue.end(), &customer) != customerQueue.end();
}

bool CustomerQueue::IsFirst(const Customer& customer) const {
    return GetFirstCustomer() == &customer;
}

Customer* CustomerQueue::GetFirstCustomer() const {
    ForgetDestroyed();
    return customerQueue.empty() ? nullptr : customerQueue.front().Get();
}

bool CustomerQueue::HasEmptyPosition() const {
    ForgetDestroyed();
    return static_cast<int>(customerQueue.size()) < GetPointsCount();
}

bool CustomerQueue::TryEnterQueue(Customer& customer, glm::vec3& queuePosition) {
    queuePosition = glm::vec3(0.0f);
    if (IsInQueue(customer)) return false;
    if (!HasEmptyPosition()) return false;
    // Added before its spot is looked up, because the lookup throws for a customer not in the
    // list.
    customerQueue.emplace_back(customer);
    queuePosition = GetCustomerQueuePosition(customer);
    return true;
}

// With 5 waypoints the front customer (index 0) gets 5 - 1 - 0 = 4 and the fifth (index 4) gets 0.
// HasEmptyPosition stops joins beyond that, which keeps the result from going negative.
int CustomerQueue::GetCustomerQueuePositionIndex(const Customer& customer) const {
    const auto it = std::find(customerQueue.begin(), customerQueue.end(), &customer);
    if (it == customerQueue.end()) throw std::logic_error("CustomerQueue: the customer is not in line");
    return GetPointsCount() - 1 - static_cast<int>(it - customerQueue.begin());
}

glm::vec3 CustomerQueue::GetCustomerQueuePosition(const Customer& customer) const {
    return customerLine->GetWaypointPosition(GetCustomerQueuePositionIndex(customer));
}

glm::vec3 CustomerQueue::GetFirstQueuePosition() const {
    return customerLine->GetWaypointPosition(GetPointsCount() - 1);
}

// The event is raised even if the customer was not in line, and CustomersManager creates a guest
// for each one, so call this once per departure.
void CustomerQueue::LeaveQueue(Customer& customer) {
    ForgetDestroyed();
    std::erase(customerQueue, Velmora::Ref<Customer>(customer));
    if (!customerQueue.empty()) AdvanceQueue();
    onLeftQueue.Raise();
}

void CustomerQueue::AdvanceQueue() {
    // Spots by index over a copy: a customer sent on only subscribes and walks; it does not change the line.
    const std::vector<Velmora::Ref<Customer>> line = customerQueue;
    const int last = GetPointsCount() - 1;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (Customer* customer = line[i].Get())
            customer->MoveToQueuePosition(customerLine->GetWaypointPosition(last - static_cast<int>(i)));
}
