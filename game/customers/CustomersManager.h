#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <vector>

namespace Velmora {
class Transform;
}

class Customer;
class CustomerQueue;
class Shop;

// Brings guests in: at game start one per second until the line's spots are filled, then one replacement
// each time a customer leaves the line. New customers appear at spawnPoint as children of this object.
class CustomersManager : public Velmora::Component {
public:
    static constexpr float spawnInterval = 1.0f; // seconds between the initial arrivals

    Velmora::Ref<Velmora::Transform> spawnPoint; // set in the scene
    Velmora::Prefab customerPrefab;              // set in the scene: a Customer at its root
    Velmora::Ref<CustomerQueue> customerQueue;   // set in the scene
    Velmora::Ref<Shop> shop;                     // set in the scene
    // Created and not yet left the shop; one destroyed for a full line stays named (reads as none).
    std::vector<Velmora::Ref<Customer>> customers;

    CustomerQueue* GetCustomerQueue() const;

protected:
    void Awake() override;

private:
    Velmora::Routine SpawnInitialCustomers();
    void CreateCustomer();
    void HandleCustomerLeft(Customer& customer);
};
