# Stand-ins for the objects of later features the main menu and the level-end screens call; each answers "nothing
# to do" until its feature replaces it.
list(APPEND QM_META_SOURCES
  standins/ChestSprites.h
  standins/DailyChallengeTab.cpp standins/DailyChallengeTab.h
  standins/IEventLevelComplete.h
  standins/ISpecialEvent.h
  standins/JigsawFTUEData.h
  standins/JigsawLevelSuccessTutorial.h
  standins/MainMenuTilePackFtue.h
  standins/MicroBattlePassProgressBar.h
  standins/MMRegionCard.h
  standins/StoreSubstate.h
  standins/StoreView.h
  standins/ZoneView.cpp standins/ZoneView.h
)
