list(APPEND QM_GAMEPLAY_TEST_SOURCES
  tiles/CoverGraphTest.cpp
  tiles/TileCatalogueTest.cpp
  tiles/TileStatesTest.cpp
)
