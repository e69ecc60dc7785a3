#include "game/customers/Table.h"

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
