/*
 * Destroys a guest on touching the trigger once Customer::GetUp has marked it as leaving.
 */
#include "game/customers/ExitPosition.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/customers/Customer.h"

void ExitPosition::OnTriggerEnter(Velmora::Collider& other) {
    Customer* customer = other.GetComponent<Customer>();
    if (customer && customer->IsLeaving()) scene().Destroy(customer->gameObject());
}
