# The kits' demo scenes (--demo); included by app/CMakeLists.txt.
target_sources(coffee-shop PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/demos/RunDemo.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/demos/DemoKit.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/demos/DialoguesDemo.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/demos/RunnerDemo.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/demos/ActionDemo.cpp
)
