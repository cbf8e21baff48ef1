list(APPEND QM_GAMEPLAY_TEST_SOURCES
  tray/TileTrayTest.cpp
)
