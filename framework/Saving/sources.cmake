list(APPEND VELMORA_FRAMEWORK_SOURCES
  Saving/ISaveable.cpp
  Saving/StateAccess.cpp
  Saving/StateCheck.cpp
  Saving/SaveableEntity.cpp
  Saving/SaveWriter.cpp
  Saving/SavingSystem.cpp
  Saving/SavingWrapper.cpp
)
