# The save tools of the coffee-shop executable; included by app/CMakeLists.txt.
target_sources(coffee-shop PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/save/SaveCommands.cpp)
target_link_libraries(coffee-shop PRIVATE velmora_engine_serialization)
