list(APPEND COFFEE_GAME_SOURCES
  stations/CoffeeDispenserMachine.cpp
  stations/ProductDropArea.cpp
  stations/ProductPickupArea.cpp
  stations/GarbageBin.cpp
)
