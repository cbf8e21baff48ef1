list(APPEND QM_APP_SOURCES
  floaters/GenericFloater.cpp floaters/GenericFloater.h
  floaters/GenericFloaterSpawnData.h
  floaters/GenericFloaterTemplate.cpp floaters/GenericFloaterTemplate.h
  floaters/GenericUIFloater.cpp floaters/GenericUIFloater.h
)
