if(TARGET qm_app)
  add_executable(bench_app ${CMAKE_CURRENT_LIST_DIR}/bench_app.cpp)
  target_link_libraries(bench_app PRIVATE qm_app benchmark::benchmark)
endif()
