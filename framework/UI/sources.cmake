list(APPEND VELMORA_FRAMEWORK_SOURCES
  UI/LoadingBar.cpp
  UI/UiBuild.cpp
)
