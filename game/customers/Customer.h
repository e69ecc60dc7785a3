#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <optional>

namespace Velmora {
namespace AI {
class AIMovement;
}
namespace Animations {
class AnimationControllerCustomer;
}
} // namespace Velmora

class CustomerAngryUI;
class CustomerQueue;
class Seat;
class Shop;
class Table;

// A guest: joins the line, walks to the first free seat once it is first, sits, consumes one product of
// its table's counter per productUseTime while there are any (each one puts bills on the table's pile),
// shows the angry bubble while the counter is empty, and after a random sitting time gets up, announces its
// departure and walks to the exit, which removes it. Its subscriptions to the shop end with it.
class Customer : public Velmora::Component {
public:
    static constexpr float seatReachDistance = 0.5f; // world units to the seat's object to sit down

    Velmora::Ref<Velmora::AI::AIMovement> aiMovement; // set in the template
    Velmora::Ref<CustomerAngryUI> angryUI;            // set in the template
    float productUseTime = 1.0f;                      // seconds between two products
    float minSitTime = 10.0f;                         // seconds
    float maxSitTime = 30.0f;                         // seconds

    Velmora::Ref<Velmora::Animations::AnimationControllerCustomer> animationController; // found at creation
    Velmora::Ref<Shop> shop;                                                            // found at creation
    Velmora::Ref<CustomerQueue> customerQueue;     // the CustomersManager's, taken on entering the line
    std::optional<glm::vec3> currentQueuePosition; // the spot last sent to; emptied on arriving there
    Velmora::Ref<Table> currentTable;
    Velmora::Ref<Seat> currentSeat;
    bool isSitting = false;
    glm::vec3 positionBeforeSitting{0.0f};
    float sitTime = 0.0f;          // seconds left seated
    float productUserTimer = 0.0f; // seconds until the next product
    bool isLeaving = false;

    Customer();

    // Joins the line and walks to its spot; destroys the customer when the line is full.
    void EnterQueue();
    void MoveToQueuePosition(const glm::vec3& queuePosition);
    bool IsLeaving() const { return isLeaving; }

protected:
    void Awake() override;
    void Update() override;

private:
    void OnDestinationReached(const glm::vec3& destination);
    void HandleTableAdded();
    void HandleCustomerLeft(Customer& customer);
    void MoveToSeat();
    void WalkOnToSeat(const Seat& seat);
    void Sit();
    bool GetUp();
    void UseTableProduct();
    void ToggleAngryUI(bool empty); // empty: the table's counter
    bool IsFirstInLine() const;

    // Every arrival ends all arrival subscriptions at once, as each of them would unsubscribe itself.
    Velmora::ScopedConnection arrival_;
};
