list(APPEND QM_META_SOURCES
  lives/EnergyEventManager.cpp lives/EnergyEventManager.h
  lives/EnergyHelpers.cpp lives/EnergyHelpers.h
  lives/EnergyHudUpdate.cpp lives/EnergyHudUpdate.h
  lives/EnergySystem.cpp lives/EnergySystem.h
)
# The lives widget speaks through the shell's floaters and sound banks.
list(APPEND QM_META_LINKS qm_app)
