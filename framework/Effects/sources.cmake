list(APPEND VELMORA_FRAMEWORK_SOURCES
  Effects/EffectAutoDestruct.cpp
)
