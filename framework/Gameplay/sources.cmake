list(APPEND VELMORA_FRAMEWORK_SOURCES
  Gameplay/ActionToStart.cpp
)
