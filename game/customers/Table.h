#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shop/IUnlockable.h"

#include <vector>

namespace Velmora {
class Transform;
}

class MoneyZone;
class ProductDropArea;
class Seat;
class Shop;

// A table: its seats (found at creation, every active Seat on this object and below, depth first), its
// counter (the ProductDropArea on this object) and its money pile. Open for customers and staff once its
// unlock spot lists it in the Shop.
class Table : public Velmora::Component, public IUnlockable {
public:
    Velmora::Ref<Velmora::Transform> moneyOrigin;  // set in the scene: where new bills appear
    Velmora::Ref<MoneyZone> moneyZone;             // set in the scene
    Velmora::Ref<ProductDropArea> productDropArea; // found at creation
    std::vector<Velmora::Ref<Seat>> seats;         // found at creation; the order of the seat search

    bool HasCustomers() const;
    int EmptySeatsCount() const;
    bool HasEmptySeats() const { return EmptySeatsCount() > 0; }
    bool TryGetEmptySeat(Seat*& seat) const;
    bool HasProducts() const { return GetProductsCount() > 0; }
    int GetProductsCount() const;
    // Whether a staff worker has chosen this table.
    bool IsBeingServed() const { return isBeingServed_; }
    void SetBeingServed(bool value) { isBeingServed_ = value; }
    // A seated customer consumes the counter's top product: it punches and shrinks away (destroyed when
    // that ends), leaves the counter at once, and the pile receives its bills. Does nothing on an empty
    // counter.
    void UseProduct();

    // Lists this table in the scene's Shop (again, when a saved spot re-announces).
    void Unlock() override;

protected:
    void Awake() override;

private:
    void AddMoney();
    bool isBeingServed_ = false;
};

// A table of the shop's for a staff worker: not being served, fewer than Shop::kFullCounter products,
// preferring tables with customers; uniformly random within the preferred group. None when no table
// qualifies.
Table* PickTableToServe(const Shop& shop);
// The shop's first free seat, table by table in opening order, seats in hierarchy order. Claiming it is the
// caller's job. Both outputs are null when it returns false.
bool FindEmptySeat(const Shop& shop, Table*& table, Seat*& seat);
