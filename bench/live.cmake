if(TARGET qm_live)
  add_executable(bench_live ${CMAKE_CURRENT_LIST_DIR}/bench_live.cpp)
  target_link_libraries(bench_live PRIVATE qm_live benchmark::benchmark)
endif()
