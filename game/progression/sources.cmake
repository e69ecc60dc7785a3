list(APPEND COFFEE_GAME_SOURCES
  progression/EntityUnlocker.cpp
  progression/UnlockableEntity.cpp
  progression/UnlockPriceDisplay.cpp
  progression/Upgrade.cpp
  progression/UpgradeCardUI.cpp
  progression/StaffManager.cpp
  progression/OfficeHRUI.cpp
  progression/OfficeZone.cpp
  progression/OfficeHR.cpp
  progression/OfficeUpgradeUI.cpp
  progression/UpgradePanel.cpp
  progression/OfficeUpgrade.cpp
)
