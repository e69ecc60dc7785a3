list(APPEND VELMORA_FRAMEWORK_SOURCES
  Games/Runner/MultiplierPoint.cpp
  Games/Runner/DecisionGates/DecisionGate.cpp
  Games/Runner/Platforms/PlatformMover.cpp
  Games/Runner/Platforms/ProceduralObjectSpawner.cpp
)
