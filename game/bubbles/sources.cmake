list(APPEND COFFEE_GAME_SOURCES bubbles/CustomerAngryUI.cpp)
