if(TARGET qm_gameplay AND TARGET qm_frontend)
  add_executable(bench_level_render
    ${CMAKE_CURRENT_LIST_DIR}/bench_level_render.cpp
    ${PROJECT_SOURCE_DIR}/tests/gameplay/states/LevelHarness.cpp
    ${PROJECT_SOURCE_DIR}/tests/gameplay/states/TapPlanner.cpp)
  target_include_directories(bench_level_render PRIVATE ${PROJECT_SOURCE_DIR}/tests/gameplay)
  target_link_libraries(bench_level_render PRIVATE qm_gameplay qm_frontend benchmark::benchmark)
  target_compile_definitions(bench_level_render PRIVATE QM_BENCH_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
endif()
