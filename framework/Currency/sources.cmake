list(APPEND VELMORA_FRAMEWORK_SOURCES
  Currency/CurrencyManager.cpp
  Currency/CurrencyDisplay.cpp
  Currency/MoneyFormat.cpp
)
