list(APPEND VELMORA_FRAMEWORK_SOURCES
  Games/Runner/MultiplierPoint.cpp
  Games/Runner/DecisionGates/DecisionGate.cpp
  Games/Runner/Platform/PlatformMover.cpp
  Games/Runner/Platform/ProceduralObjectSpawner.cpp
)
