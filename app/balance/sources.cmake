target_sources(coffee-shop PRIVATE
  balance/BalanceLab.cpp
  balance/Percentiles.cpp
  balance/Workers.cpp
)
