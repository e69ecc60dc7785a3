list(APPEND VELMORA_FRAMEWORK_SOURCES
  SceneManagement/SceneLoader.cpp
  SceneManagement/LoadingProgress.cpp
  SceneManagement/LevelLoader.cpp
  SceneManagement/LevelLoadingScreen.cpp
)
