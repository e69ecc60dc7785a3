list(APPEND COFFEE_GAME_SOURCES
  products/BaseProduct.cpp
  products/TogoPack.cpp
  products/ProductCollector.cpp
  products/ProductPlacer.cpp
)
