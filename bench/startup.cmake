if(TARGET quillmere)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(QM_BENCH_SDL2 REQUIRED IMPORTED_TARGET sdl2)
  add_executable(window_baseline ${CMAKE_CURRENT_LIST_DIR}/window_baseline.cpp)
  target_link_libraries(window_baseline PRIVATE PkgConfig::QM_BENCH_SDL2)
  add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
  target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
  target_compile_definitions(bench_startup PRIVATE
    QM_GAME_PROGRAM="$<TARGET_FILE:quillmere>"
    QM_BASELINE_PROGRAM="$<TARGET_FILE:window_baseline>"
    QM_BENCH_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  add_dependencies(bench_startup quillmere window_baseline)
endif()
