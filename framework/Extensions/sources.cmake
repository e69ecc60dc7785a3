list(APPEND VELMORA_FRAMEWORK_SOURCES
  Extensions/TransformExtensions.cpp
  Extensions/VectorExtensions.cpp
)
