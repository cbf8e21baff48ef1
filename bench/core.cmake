if(TARGET qm_core)
  add_executable(bench_core ${CMAKE_CURRENT_LIST_DIR}/bench_core.cpp)
  target_link_libraries(bench_core PRIVATE qm_core benchmark::benchmark)
endif()
