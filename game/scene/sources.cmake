list(APPEND COFFEE_GAME_SOURCES
  scene/CoffeeShopScenes.cpp
  scene/OpenOnStart.cpp
  scene/ShopBuilder.cpp
  scene/ShopBuilderDriveThru.cpp
  scene/ShopBuilderFloor.cpp
  scene/ShopData.cpp
  scene/ShopDriveThru.cpp
  scene/ShopLooks.cpp
  scene/YieldToPanels.cpp
)
list(APPEND COFFEE_GAME_SOURCES
  scene/GameScenes.cpp
  scene/LoadingScene.cpp
  scene/ShopPanels.cpp
)
list(APPEND COFFEE_GAME_SOURCES scene/ShopStaff.cpp)
list(APPEND COFFEE_GAME_SOURCES scene/ShopTimeAway.cpp)
list(APPEND COFFEE_GAME_SOURCES scene/ShopMenus.cpp)
