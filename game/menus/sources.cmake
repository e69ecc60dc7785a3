list(APPEND COFFEE_GAME_SOURCES
  menus/ModalPanel.cpp
  menus/PauseMenu.cpp
  menus/SettingsPanel.cpp
)
