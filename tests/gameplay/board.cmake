list(APPEND QM_GAMEPLAY_TEST_SOURCES
  board/BoardRig.h
  board/AllLayoutsTest.cpp
  board/BoardSolver.h
  board/BoardEffectsTest.cpp
  board/BoardFitTest.cpp
  board/DealTest.cpp
  board/JoinedPairsTest.cpp
  board/PlayThroughTest.cpp
)

# A picture of a board in play, drawn off-screen by the front end into the build directory.
if(TARGET qm_frontend AND TARGET qm_gameplay)
  add_executable(test_gameplay_screenshot ${CMAKE_CURRENT_LIST_DIR}/board/BoardScreenshotTest.cpp)
  target_link_libraries(test_gameplay_screenshot PRIVATE qm_gameplay qm_frontend GTest::gtest GTest::gtest_main)
  target_include_directories(test_gameplay_screenshot PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(test_gameplay_screenshot PRIVATE QM_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  gtest_discover_tests(test_gameplay_screenshot PROPERTIES LABELS screenshot DISCOVERY_TIMEOUT 60)
endif()
