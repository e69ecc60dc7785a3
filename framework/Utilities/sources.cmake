list(APPEND VELMORA_FRAMEWORK_SOURCES
  Utilities/PreferenceBool.cpp
)
