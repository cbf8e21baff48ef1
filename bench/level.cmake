if(TARGET qm_gameplay)
  add_executable(bench_level
    ${CMAKE_CURRENT_LIST_DIR}/bench_level.cpp
    ${PROJECT_SOURCE_DIR}/tests/gameplay/states/LevelHarness.cpp
    ${PROJECT_SOURCE_DIR}/tests/gameplay/states/TapPlanner.cpp)
  target_include_directories(bench_level PRIVATE ${PROJECT_SOURCE_DIR}/tests/gameplay)
  target_link_libraries(bench_level PRIVATE qm_gameplay benchmark::benchmark)
endif()
