/*
 * Takes one guest from the line to a table and out again. EnterQueue sends it to a spot; once it
 * is first, arriving there, a new table or another guest's departure makes it try MoveToSeat,
 * which claims a seat and starts the walk. From then on Update works from currentSeat and
 * isSitting: walk, sit and consume, until GetUp releases the seat and heads for the exit. Without
 * a seat Update does nothing, both in line and on the way out.
 */
#include "game/customers/Customer.h"

#include "engine/core/Scene.h"
#include "framework/AI/AIMovement.h"
#include "framework/Animations/AnimationControllerCustomer.h"
#include "framework/Managers/RequiredReference.h"
#include "game/bubbles/CustomerAngryUI.h"
#include "game/customers/CustomerQueue.h"
#include "game/customers/CustomersManager.h"
#include "game/customers/ExitPosition.h"
#include "game/customers/Seat.h"
#include "game/customers/Table.h"
#include "game/shop/Shop.h"

#include <glm/geometric.hpp>
#include <stdexcept>

using Velmora::Managers::RequiredReference;

namespace {
// Vectors that agree to within 0.00001.
bool SamePoint(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 9.9999994e-11f;
}
} // namespace

Customer::Customer() {
    RequestHooks(Velmora::HookUpdate);
}

void Customer::Awake() {
    animationController = GetComponent<Velmora::Animations::AnimationControllerCustomer>();
    shop = scene().FindObjectOfType<Shop>();
    Shop& current = RequiredReference(shop, "Customer", "shop");
    Listen(current.onTableAdded, [this] { HandleTableAdded(); });
    Listen(current.onCustomerLeft, [this](Customer& customer) { HandleCustomerLeft(customer); });
}

bool Customer::IsFirstInLine() const {
    return customerQueue && customerQueue->IsFirst(*this);
}

void Customer::EnterQueue() {
    if (!customerQueue) {
        auto* manager = scene().FindObjectOfType<CustomersManager>();
        if (!manager) throw std::runtime_error("Customer: the scene has no CustomersManager");
        customerQueue = manager->GetCustomerQueue();
    }
    glm::vec3 spot{0.0f};
    if (RequiredReference(customerQueue, "Customer", "customerQueue").TryEnterQueue(*this, spot))
        MoveToQueuePosition(spot);
    else
        scene().Destroy(gameObject());
}

void Customer::MoveToQueuePosition(const glm::vec3& queuePosition) {
    Velmora::AI::AIMovement& mover = RequiredReference(aiMovement, "Customer", "aiMovement");
    arrival_ = mover.onDestinationReached.Connect(
        [this](glm::vec3 destination) { OnDestinationReached(destination); });
    mover.MoveTo(queuePosition, 0.0f, 1.0f);
    currentQueuePosition = queuePosition;
}

void Customer::OnDestinationReached(const glm::vec3& destination) {
    arrival_.Disconnect();
    // The subscription can outlive the walk it was made for: a guest called to a seat before
    // reaching its spot arrives at the seat instead, and that must not count as arriving in line.
    if (!currentQueuePosition || !SamePoint(*currentQueuePosition, destination)) return;
    currentQueuePosition.reset();
    if (IsFirstInLine()) MoveToSeat();
}

void Customer::HandleTableAdded() {
    if (IsFirstInLine()) MoveToSeat();
}

void Customer::HandleCustomerLeft(Customer& customer) {
    if (&customer != this && IsFirstInLine()) MoveToSeat();
}

void Customer::MoveToSeat() {
    Table* table = nullptr;
    Seat* seat = nullptr;
    // When no seat is found nothing changes: the guest stays first and tries again on the next
    // added table or departure.
    if (!FindEmptySeat(RequiredReference(shop, "Customer", "shop"), table, seat)) return;
    // Leaves the line before setting off, so AdvanceQueue no longer includes this guest and cannot
    // send it back to a spot.
    customerQueue->LeaveQueue(*this);
    seat->SetOccupied(*this);
    currentTable = table;
    currentSeat = seat;
    RequiredReference(aiMovement, "Customer", "aiMovement").MoveTo(seat->transform().position(), 0.0f, 1.0f);
}

void Customer::Update() {
    Seat* seat = currentSeat.Get();
    if (!seat) return;
    if (!isSitting) {
        if (glm::distance(transform().position(), seat->transform().position()) < seatReachDistance)
            Sit();
        else
            WalkOnToSeat(*seat);
        return;
    }
    // GetUp clears the seat and table references, so nothing below may run in the frame it
    // succeeds.
    if (GetUp()) return;
    Table* table = currentTable.Get();
    if (!table) return;
    // Asked once: showing the bubble puts nothing on the counter.
    const bool hasProducts = table->HasProducts();
    ToggleAngryUI(!hasProducts);
    if (hasProducts) UseTableProduct();
}

void Customer::WalkOnToSeat(const Seat& seat) {
    // A crowd standing round the seat ends the walk short of it; the seat stays claimed, so walk on, or
    // nobody ever sits there again and the staff pile cups on its table for good.
    Velmora::AI::AIMovement* mover = aiMovement.Get();
    if (mover && !mover->currentDestination) mover->MoveTo(seat.transform().position(), 0.0f, 1.0f);
}

void Customer::Sit() {
    isSitting = true;
    productUserTimer = productUseTime;
    RequiredReference(aiMovement, "Customer", "aiMovement").SetEnabled(false);
    // Taken before the jump to the anchor, so GetUp can put the guest back where it stood.
    positionBeforeSitting = transform().position();
    Velmora::Transform& anchor = RequiredReference(currentSeat->seatPosition, "Seat", "seatPosition");
    transform().SetPositionAndRotation(anchor.position(), anchor.rotation());
    if (animationController) animationController->ToggleSitting(true);
    sitTime = random().Range(minSitTime, maxSitTime);
}

// Counts the sitting time down and returns true only when the guest has got up. With 0.01 s left
// and a 0.016 s frame the timer drops to -0.006 and the answer is still false; the next frame gets
// up.
bool Customer::GetUp() {
    if (sitTime > 0.0f) {
        sitTime -= time().deltaTime;
        return false;
    }
    if (angryUI) angryUI->Hide();
    // The seat is freed before LeaveShop announces the departure, so the first guest in line can
    // find it when it reacts.
    if (Seat* seat = currentSeat.Get()) seat->SetUnoccupied();
    currentSeat.Reset();
    currentTable.Reset();
    isSitting = false;
    transform().SetPosition(positionBeforeSitting);
    Velmora::AI::AIMovement& mover = RequiredReference(aiMovement, "Customer", "aiMovement");
    mover.SetEnabled(true);
    if (animationController) animationController->ToggleSitting(false);
    RequiredReference(shop, "Customer", "shop").LeaveShop(*this);
    auto* exit = scene().FindObjectOfType<ExitPosition>();
    if (!exit) throw std::runtime_error("Customer: the scene has no ExitPosition");
    mover.MoveTo(exit->transform().position(), 0.0f, 1.0f);
    isLeaving = true;
    return true;
}

// Shown exactly while the counter is empty.
void Customer::ToggleAngryUI(bool empty) {
    if (!angryUI) return;
    Velmora::GameObject& bubble = angryUI->gameObject();
    if (bubble.activeSelf() != empty) bubble.SetActive(empty);
}

// Called only while the counter has products, so the timer stands still when it is empty. At 1 s
// per product and 0.25 s frames, four frames bring the timer to 0 and the fifth uses the product.
void Customer::UseTableProduct() {
    if (productUserTimer > 0.0f) {
        productUserTimer -= time().deltaTime;
        return;
    }
    productUserTimer = productUseTime;
    currentTable->UseProduct();
}
