if(TARGET qm_gameplay)
  add_executable(bench_gameplay ${CMAKE_CURRENT_LIST_DIR}/bench_gameplay.cpp)
  target_link_libraries(bench_gameplay PRIVATE qm_gameplay benchmark::benchmark)
endif()
