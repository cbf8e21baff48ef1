# The level: states, design tables, difficulty, stars, tray view, HUD and the level save.
list(APPEND QM_GAMEPLAY_TEST_SOURCES
  design/ShippedDesignTableTest.cpp
  difficulty/DynamicDifficultyTest.cpp
  hud/HudTest.cpp
  save/NormalStateSaveTest.cpp
  stars/StarMeterTest.cpp
  states/LevelHarness.cpp states/LevelHarness.h
  states/LevelKillTest.cpp
  states/LevelPlayTest.cpp
  states/LevelSaveTest.cpp
  states/LevelStateTest.cpp
  states/TapPlanner.cpp states/TapPlanner.h
  trayview/TileTrayViewTest.cpp
)
set_source_files_properties(states/LevelSaveTest.cpp states/LevelKillTest.cpp PROPERTIES
  COMPILE_DEFINITIONS "QM_TEST_OUTPUT_DIR=\"${CMAKE_CURRENT_BINARY_DIR}\"")

# Pictures of a level in play with its HUD and of the tray's extra slot, drawn off-screen by the front end into
# the build directory.
if(TARGET qm_frontend AND TARGET qm_gameplay)
  add_executable(test_level_screenshots
    ${CMAKE_CURRENT_LIST_DIR}/states/LevelScreenshotTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/states/LevelHarness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/states/TapPlanner.cpp)
  target_link_libraries(test_level_screenshots PRIVATE qm_gameplay qm_frontend GTest::gtest GTest::gtest_main)
  target_include_directories(test_level_screenshots PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(test_level_screenshots PRIVATE QM_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  gtest_discover_tests(test_level_screenshots PROPERTIES LABELS screenshot DISCOVERY_TIMEOUT 60)
endif()
