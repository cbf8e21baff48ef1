list(APPEND QM_GAMEPLAY_SOURCES
  save/NormalStateSave.cpp save/NormalStateSave.h
  save/SaveSystem.cpp save/SaveSystem.h
)
