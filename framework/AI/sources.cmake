list(APPEND VELMORA_FRAMEWORK_SOURCES
  AI/Path.cpp
  AI/AIMovement.cpp
  AI/AIController.cpp
)
