/*
 * Answers questions about one table's seats and products by walking its seat list and asking its
 * counter on each call, so no count is cached here. UseProduct turns the counter's top product
 * into bills on the money pile. Unlock puts the table into the Shop's list, which PickTableToServe
 * and FindEmptySeat search. Neither search marks its choice, so the caller has to claim the table
 * or seat before the next search, or the same one can be returned again.
 */
#include "game/customers/Table.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "framework/Managers/RequiredReference.h"
#include "game/customers/Seat.h"
#include "game/money/MoneyZone.h"
#include "game/products/BaseProduct.h"
#include "game/shop/Shop.h"
#include "game/stations/ProductDropArea.h"

#include <stdexcept>

void Table::Awake() {
    productDropArea = GetComponent<ProductDropArea>();
    seats.clear();
    for (Seat* seat : gameObject().GetComponentsInChildren<Seat>())
        seats.emplace_back(seat);
}

bool Table::HasCustomers() const {
    for (const auto& seat : seats)
        if (seat && seat->IsOccupied()) return true;
    return false;
}

int Table::EmptySeatsCount() const {
    int count = 0;
    // A seat that no longer exists counts neither as occupied nor as free: of four seats, one
    // destroyed and one taken, the result is 2.
    for (const auto& seat : seats)
        if (seat && !seat->IsOccupied()) ++count;
    return count;
}

bool Table::TryGetEmptySeat(Seat*& seat) const {
    for (const auto& candidate : seats) {
        if (candidate && !candidate->IsOccupied()) {
            seat = candidate.Get();
            return true;
        }
    }
    seat = nullptr;
    return false;
}

int Table::GetProductsCount() const {
    return Velmora::Managers::RequiredReference(productDropArea, "Table", "productDropArea").GetCount();
}

void Table::UseProduct() {
    ProductDropArea& counter =
        Velmora::Managers::RequiredReference(productDropArea, "Table", "productDropArea");
    BaseProduct* product = counter.GetTopProduct();
    if (!product) return;
    // The shrink ends later, so the callback holds a Ref and tests it: the product may already
    // have been destroyed by then.
    const Velmora::Ref<BaseProduct> used(product);
    product->PunchScaleHide(true).OnComplete([used] {
        if (used) used->scene().Destroy(used->gameObject());
    });
    counter.RemoveProduct(*product);
    AddMoney();
}

void Table::AddMoney() {
    Velmora::Transform& origin = Velmora::Managers::RequiredReference(moneyOrigin, "Table", "moneyOrigin");
    Velmora::Managers::RequiredReference(moneyZone, "Table", "moneyZone").AddMoney(origin);
}

void Table::Unlock() {
    Shop* shop = scene().FindObjectOfType<Shop>();
    if (!shop) throw std::runtime_error("Table: the scene has no Shop");
    shop->AddTable(*this);
}

Table* PickTableToServe(const Shop& shop) {
    std::vector<Table*> withCustomers;
    std::vector<Table*> withoutCustomers;
    for (const auto& ref : shop.tables) {
        Table* table = ref.Get();
        if (!table || table->IsBeingServed() || table->GetProductsCount() >= Shop::kFullCounter) continue;
        (table->HasCustomers() ? withCustomers : withoutCustomers).push_back(table);
    }
    // A single table with customers is enough to leave all the empty ones out of the draw.
    std::vector<Table*>& group = withCustomers.empty() ? withoutCustomers : withCustomers;
    if (group.empty()) return nullptr;
    // The upper end has to be exclusive: with 3 tables the index is 0, 1 or 2.
    return group[static_cast<std::size_t>(shop.random().Range(0, static_cast<int>(group.size())))];
}

bool FindEmptySeat(const Shop& shop, Table*& table, Seat*& seat) {
    // The first listed table with a free seat wins. If the first table is full and the second has
    // only its third seat free, the outputs are the second table and that seat.
    for (const auto& ref : shop.tables) {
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
