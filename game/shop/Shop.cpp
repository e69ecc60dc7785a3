/*
 * Lists opened tables and relays shop events to listeners.
 */
#include "game/shop/Shop.h"

void Shop::AddTable(Velmora::Ref<Table> table) {
    // Listed before the event is raised, so listeners already see the new table counted.
    tables.push_back(table);
    onTableAdded.Raise();
}

void Shop::LeaveShop(Customer& customer) {
    onCustomerLeft.Raise(customer);
}
