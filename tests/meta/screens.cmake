# The screens reached through the real application flow and written to PNG files under the build directory; needs
# the SDL front end for its off-screen drawing.
if(TARGET qm_frontend AND TARGET qm_app)
  add_executable(test_meta_screens ${CMAKE_CURRENT_LIST_DIR}/screens/ScreensTest.cpp)
  target_link_libraries(test_meta_screens PRIVATE qm_frontend qm_app qm_meta qm_gameplay GTest::gtest GTest::gtest_main)
  target_include_directories(test_meta_screens PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(test_meta_screens PRIVATE QM_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  gtest_discover_tests(test_meta_screens DISCOVERY_TIMEOUT 60 PROPERTIES LABELS screens TIMEOUT 300)
endif()
