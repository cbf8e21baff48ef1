list(APPEND QM_META_SOURCES
  worldmap/WorldMapData.cpp worldmap/WorldMapData.h
)
