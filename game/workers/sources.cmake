list(APPEND COFFEE_GAME_SOURCES
  workers/Worker.cpp
  workers/WorkerPlayer.cpp
)
