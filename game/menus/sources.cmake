list(APPEND COFFEE_GAME_SOURCES
  menus/PauseMenu.cpp
  menus/SettingsPanel.cpp
)
