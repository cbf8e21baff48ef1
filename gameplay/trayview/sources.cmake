list(APPEND QM_GAMEPLAY_SOURCES
  trayview/TileTrayRedBarIndicator.cpp trayview/TileTrayRedBarIndicator.h
  trayview/TileTrayView.cpp trayview/TileTrayView.h
  trayview/TileTrayViewTemplate.cpp trayview/TileTrayViewTemplate.h
)
list(APPEND QM_GAMEPLAY_LINKS qm_app)
