if(TARGET qm_analytics)
  add_executable(bench_analytics ${CMAKE_CURRENT_LIST_DIR}/bench_analytics.cpp)
  target_link_libraries(bench_analytics PRIVATE qm_analytics benchmark::benchmark)
endif()
