#include "game/shop/Shop.h"

#include "engine/core/Random.h"
#include "game/customers/Seat.h"
#include "game/customers/Table.h"

Table* Shop::GetRandomTable() {
    std::vector<Table*> withCustomers;
    std::vector<Table*> withoutCustomers;
    for (const auto& ref : tables) {
        Table* table = ref.Get();
        if (!table || table->IsBeingServed() || table->GetProductsCount() >= kFullCounter) continue;
        (table->HasCustomers() ? withCustomers : withoutCustomers).push_back(table);
    }
    std::vector<Table*>& group = withCustomers.empty() ? withoutCustomers : withCustomers;
    if (group.empty()) return nullptr;
    return group[static_cast<std::size_t>(random().Range(0, static_cast<int>(group.size())))];
}

bool Shop::TryGetEmptySeat(Table*& table, Seat*& seat) const {
    for (const auto& ref : tables) {
        Table* candidate = ref.Get();
        if (candidate && candidate->EmptySeatsCount() > 0 && candidate->TryGetEmptySeat(seat)) {
            table = candidate;
            return true;
        }
    }
    table = nullptr;
    seat = nullptr;
    return false;
}

void Shop::AddTable(Table& table) {
    tables.emplace_back(table);
    onTableAdded.Raise();
}

void Shop::LeaveShop(Customer& customer) {
    onCustomerLeft.Raise(customer);
}
