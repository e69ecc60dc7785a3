list(APPEND COFFEE_GAME_SOURCES
  away/OfflineEarnings.cpp
  away/ShopClock.cpp
  away/WelcomeBack.cpp
)
