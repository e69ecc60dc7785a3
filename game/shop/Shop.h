#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class Customer;
class Table;

// The shop's registry: the tables open for business (in opening order), the price of one bill, and the
// announcements of a table opening and a customer leaving. The scene's single instance. It only lists
// tables; choosing among them is the customers' side (Table.h), so this hub depends on nothing above it.
class Shop : public Velmora::Component {
public:
    std::vector<Velmora::Ref<Table>> tables; // filled only by AddTable; a table added twice is listed twice
    int currentPrice = 1;                    // currency units per bill; set in the scene and by SetPrice
    Velmora::Event<> onTableAdded;
    Velmora::Event<Customer&> onCustomerLeft;

    // Counters holding this many products or more are not offered to staff.
    static constexpr int kFullCounter = 10;

    int GetPrice() const { return currentPrice; }
    void SetPrice(int newPrice) { currentPrice = newPrice; }
    int GetTablesCount() const { return static_cast<int>(tables.size()); }
    void AddTable(Velmora::Ref<Table> table);
    void LeaveShop(Customer& customer);
};
