list(APPEND COFFEE_GAME_SOURCES
  customers/Table.cpp
  customers/Seat.cpp
  customers/CustomerQueue.cpp
  customers/Customer.cpp
  customers/ExitPosition.cpp
  customers/CustomersManager.cpp
)
