list(APPEND QM_GAMEPLAY_SOURCES
  tiles/ContentFields.cpp tiles/ContentFields.h
  tiles/ITouchable.h
  tiles/Tile.cpp tiles/Tile.h
  tiles/TileCatalogue.cpp tiles/TileCatalogue.h
  tiles/TileCollection.cpp tiles/TileCollection.h
  tiles/TileCollectionHub.cpp tiles/TileCollectionHub.h
  tiles/TileConnectedAnimation.cpp tiles/TileConnectedAnimation.h
  tiles/TileConstants.cpp tiles/TileConstants.h
  tiles/TileEvent.cpp tiles/TileEvent.h
  tiles/TileHintEffect.cpp tiles/TileHintEffect.h
  tiles/TileInfo.h
  tiles/TileList.cpp tiles/TileList.h
  tiles/TilePackTypes.h
  tiles/TileRef.cpp tiles/TileRef.h
  tiles/TileTemplate.cpp tiles/TileTemplate.h
  tiles/TileType.h
  tiles/TouchInput2D.cpp tiles/TouchInput2D.h
  tiles/statemachine/ITileState.h
  tiles/statemachine/TileConnectedStates.cpp tiles/statemachine/TileConnectedStates.h
  tiles/statemachine/TileState.cpp tiles/statemachine/TileState.h
  tiles/statemachine/TileStateMachine.cpp tiles/statemachine/TileStateMachine.h
  tiles/statemachine/TileStates.cpp tiles/statemachine/TileStates.h
)
