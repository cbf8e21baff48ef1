list(APPEND QM_GAMEPLAY_TEST_SOURCES levelend/LevelCompleteTest.cpp levelend/LevelFailTest.cpp
  levelend/LevelPopupsTest.cpp)
