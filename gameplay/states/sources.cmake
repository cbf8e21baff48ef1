list(APPEND QM_GAMEPLAY_SOURCES
  states/GameState.cpp states/GameState.h
  states/LevelCascadeInfo.cpp states/LevelCascadeInfo.h
  states/NormalGameState.cpp states/NormalGameState.h
)
