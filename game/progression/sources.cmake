list(APPEND COFFEE_GAME_SOURCES
  progression/EntityUnlocker.cpp
  progression/UnlockableEntity.cpp
  progression/UnlockPriceDisplay.cpp
)
