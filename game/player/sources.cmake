list(APPEND COFFEE_GAME_SOURCES
  player/FreeJoystick.cpp
  player/PlayerController.cpp
  player/PlayerMovement.cpp
)
