# Small stand-ins for the objects of later subsystems the board calls; each answers "nothing to do" until its
# subsystem replaces it.
list(APPEND QM_GAMEPLAY_SOURCES
  standins/AutoHintSystem.h
  standins/CoinSpawn.h
  standins/JigsawTileAnimation.h
  standins/LiveOpsSystem.h
  standins/PiggyBankData.h
  standins/TilePackProgressData.cpp standins/TilePackProgressData.h
  standins/ZoneType.h
)
