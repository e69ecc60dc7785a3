#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class Customer;
class Seat;
class Table;

// The shop's registry: the tables open for business (in opening order), the price of one bill, and the
// announcements of a table opening and a customer leaving. The scene's single instance.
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
    // A table for a staff worker: not being served, fewer than kFullCounter products, preferring tables
    // with customers; uniformly random within the preferred group. None when no table qualifies.
    Table* GetRandomTable();
    // The first free seat, table by table in opening order, seats in hierarchy order. Claiming it is the
    // caller's job. Both outputs are null when it returns false.
    bool TryGetEmptySeat(Table*& table, Seat*& seat) const;
    void AddTable(Table& table);
    void LeaveShop(Customer& customer);
};
