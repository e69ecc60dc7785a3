list(APPEND VELMORA_FRAMEWORK_SOURCES
  Managers/GameplayManager.cpp
  Managers/UIManager.cpp
  Managers/LevelManager.cpp
  Managers/VibrationsManager.cpp
  Managers/PlayerRecordsManager.cpp
  Managers/VersionManager.cpp
)
