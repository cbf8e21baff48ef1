list(APPEND QM_GAMEPLAY_SOURCES
  stars/LevelProgressImplementation.cpp stars/LevelProgressImplementation.h
  stars/LevelsPlayedData.cpp stars/LevelsPlayedData.h
)
