list(APPEND QM_GAMEPLAY_SOURCES
  board/BoardAssets.cpp board/BoardAssets.h
  board/BoardScreenArea.cpp board/BoardScreenArea.h
  board/MergeParticleBurst.cpp board/MergeParticleBurst.h
  board/ParticlePooler.cpp board/ParticlePooler.h
  board/TileFallAnimation.cpp board/TileFallAnimation.h
  board/TileInAndOut.cpp board/TileInAndOut.h
  board/TileLevel.cpp board/TileLevel.h
  board/TileLevelMultiResSupport.cpp board/TileLevelMultiResSupport.h
  board/TileLevelSpecialTiles.cpp
  board/TileShuffleAnimation.cpp board/TileShuffleAnimation.h
)
