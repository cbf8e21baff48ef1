if(TARGET qm_platform)
  add_executable(bench_platform ${CMAKE_CURRENT_LIST_DIR}/bench_platform.cpp)
  target_link_libraries(bench_platform PRIVATE qm_platform benchmark::benchmark)
endif()
