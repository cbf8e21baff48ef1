list(APPEND QM_GAMEPLAY_SOURCES
  difficulty/DynamicDifficultyConfig.cpp difficulty/DynamicDifficultyConfig.h
  difficulty/DynamicDifficultyInt.cpp difficulty/DynamicDifficultyInt.h
  difficulty/LevelConfigOverride.cpp difficulty/LevelConfigOverride.h
  difficulty/PerLevelStarData.cpp difficulty/PerLevelStarData.h
)
