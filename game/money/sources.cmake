list(APPEND COFFEE_GAME_SOURCES
  money/Money.cpp
  money/MoneyZone.cpp
  money/EarningsRecord.cpp
)
