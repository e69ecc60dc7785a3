list(APPEND COFFEE_GAME_SOURCES camera/FollowCamera.cpp)
