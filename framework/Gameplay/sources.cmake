list(APPEND VELMORA_FRAMEWORK_SOURCES
  Gameplay/ActionToStart.cpp
)
list(APPEND VELMORA_FRAMEWORK_SOURCES
  Gameplay/Laser.cpp
  Gameplay/RagdollController.cpp
  Gameplay/SwipeThrower.cpp
)
