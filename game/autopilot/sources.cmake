list(APPEND COFFEE_GAME_SOURCES autopilot/Autopilot.cpp)
