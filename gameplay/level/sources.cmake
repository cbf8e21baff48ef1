list(APPEND QM_GAMEPLAY_SOURCES
  level/LevelAssets.cpp level/LevelAssets.h
  level/LevelInstaller.cpp level/LevelInstaller.h
)
list(APPEND QM_GAMEPLAY_LINKS qm_app)
