list(APPEND QM_MONETIZATION_SOURCES
  placement/FullScreenPlacement.cpp placement/FullScreenPlacement.h
  placement/FullScreenPlacementSource.h
  placement/FullScreenPlacementState.cpp placement/FullScreenPlacementState.h
  placement/FullScreenPlacements.cpp placement/FullScreenPlacements.h
)
list(APPEND QM_MONETIZATION_LINKS qm_app qm_meta)
list(APPEND QM_MONETIZATION_SOURCES
  MonetizationInstaller.cpp MonetizationInstaller.h
)
