list(APPEND VELMORA_FRAMEWORK_SOURCES
  Animations/AnimationController.cpp
  Animations/AnimationControllerCarrier.cpp
  Animations/AnimationControllerCustomer.cpp
  Animations/Character.cpp
)
