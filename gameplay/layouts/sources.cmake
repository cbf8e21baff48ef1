list(APPEND QM_GAMEPLAY_SOURCES
  layouts/LayoutText.cpp layouts/LayoutText.h
  layouts/LayoutTileGeneration.cpp layouts/LayoutTileGeneration.h
  layouts/LevelLayout.cpp layouts/LevelLayout.h
  layouts/TileLayer.h
)
