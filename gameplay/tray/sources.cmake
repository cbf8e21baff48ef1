list(APPEND QM_GAMEPLAY_SOURCES
  tray/BasicTileTrayView.cpp tray/BasicTileTrayView.h
  tray/ITileTrayView.h
  tray/ITrayGameState.h
  tray/TileCollectData.h
  tray/TileTray.cpp tray/TileTray.h
)
