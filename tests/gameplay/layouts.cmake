list(APPEND QM_GAMEPLAY_TEST_SOURCES
  layouts/LevelLayoutTest.cpp
)
