list(APPEND VELMORA_FRAMEWORK_SOURCES
  Utilities/PreferenceBool.cpp
)
list(APPEND VELMORA_FRAMEWORK_SOURCES Utilities/SerializableVector3.cpp)
list(APPEND VELMORA_FRAMEWORK_SOURCES Utilities/LookAtCamera.cpp)
list(APPEND VELMORA_FRAMEWORK_SOURCES Utilities/DataReader.cpp)
