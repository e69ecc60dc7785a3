list(APPEND COFFEE_GAME_SOURCES staff/WorkerAI.cpp)
