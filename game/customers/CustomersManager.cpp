/*
 * Keeps the line supplied by listening to the game start, the shop and the queue. Both the opening
 * routine and onLeftQueue end in CreateCustomer, so they may overlap; a guest too many finds the
 * line full and is destroyed by EnterQueue. As it never joined, it causes no further replacement.
 */
#include "game/customers/CustomersManager.h"

#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/RequiredReference.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerQueue.h"
#include "game/shop/Shop.h"

#include <algorithm>
#include <stdexcept>

using Velmora::Managers::RequiredReference;

void CustomersManager::Awake() {
    auto* gameplay = scene().FindObjectOfType<Velmora::Managers::GameplayManager>();
    if (!gameplay) throw std::runtime_error("CustomersManager: the scene has no GameplayManager");
    Listen(gameplay->onGameStarted, [this] { StartRoutine(SpawnInitialCustomers()); });
    Listen(RequiredReference(shop, "CustomersManager", "shop").onCustomerLeft,
           [this](Customer& customer) { HandleCustomerLeft(customer); });
    Listen(RequiredReference(customerQueue, "CustomersManager", "customerQueue").onLeftQueue,
           [this] { CreateCustomer(); });
}

// Waits before each guest, so a line of 5 spots gets its arrivals after about 1, 2, 3, 4 and 5
// seconds.
Velmora::Routine CustomersManager::SpawnInitialCustomers() {
    const int count = RequiredReference(customerQueue, "CustomersManager", "customerQueue").GetPointsCount();
    for (int i = 0; i < count; ++i) {
        co_await Velmora::Wait::Seconds{spawnInterval};
        CreateCustomer();
    }
}

void CustomersManager::CreateCustomer() {
    if (!customerPrefab)
        throw std::runtime_error("CustomersManager: 'customerPrefab' is not set in the scene");
    const glm::vec3 at = RequiredReference(spawnPoint, "CustomersManager", "spawnPoint").position();
    Velmora::GameObject& object =
        scene().Instantiate(customerPrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
    Customer* customer = object.GetComponent<Customer>();
    if (!customer) {
        // Removes the new object before throwing, so a wrong template leaves no stray copy behind.
        scene().Destroy(object);
        throw std::runtime_error("CustomersManager: the customer template has no Customer at its root");
    }
    customers.emplace_back(customer);
    customer->EnterQueue();
}

// Drops the guest when its departure is announced, while it still has the walk to the exit ahead.
void CustomersManager::HandleCustomerLeft(Customer& customer) {
    std::erase(customers, Velmora::Ref<Customer>(customer));
}

CustomerQueue* CustomersManager::GetCustomerQueue() const {
    return customerQueue.Get();
}
