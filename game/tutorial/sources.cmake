list(APPEND COFFEE_GAME_SOURCES
  tutorial/TutorialManager.cpp
  tutorial/TutorialPart.cpp
)
