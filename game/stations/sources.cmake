list(APPEND COFFEE_GAME_SOURCES
  stations/CoffeeDispenserMachine.cpp
  stations/ProductDropArea.cpp
  stations/ProductPickupArea.cpp
  stations/GarbageBin.cpp
  stations/DriveThru.cpp
  stations/DriveThruCar.cpp
  stations/DriveThruStation.cpp
  stations/DriveThruWorker.cpp
)
