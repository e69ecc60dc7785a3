list(APPEND COFFEE_GAME_SOURCES sound/ShopSounds.cpp)
