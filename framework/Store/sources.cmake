list(APPEND VELMORA_FRAMEWORK_SOURCES
  Store/StoreData.cpp
  Store/StoreItemUI.cpp
  Store/StoreUI.cpp
  Store/StorePanel.cpp
)
