list(APPEND COFFEE_GAME_SOURCES stats/ShopStats.cpp)
