# Stand-ins for the objects of later subsystems that the shell calls; each answers "nothing due" or "not
# available" until its subsystem replaces it.
list(APPEND QM_APP_SOURCES
  standins/AppVersion.h
  standins/DailyLogin.h
  standins/FullScreenAds.h
  standins/IAPStore.h
  standins/JigsawProgressData.h
  standins/MicroBattlePassConfig.h
  standins/MissionProgressData.h
  standins/NotificationCenter.h
  standins/OfferData.h
  standins/PopupStates.h
  standins/RemoteConfig.h
  standins/SROptionsProxy.h
  standins/SocialKitWrapper.h
  standins/SocialRemoteReader.h
  standins/StandInsInstaller.cpp standins/StandInsInstaller.h
  standins/StarChestModuleData.h
  standins/StarChestSpawnData.h
  standins/ViewPlayers.cpp standins/ViewPlayers.h
  standins/ZenDeskModule.h
  standins/ZenRushConfig.h
)
