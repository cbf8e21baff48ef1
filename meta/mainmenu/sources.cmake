list(APPEND QM_META_SOURCES
  MetaAssets.h
  MetaInstaller.cpp MetaInstaller.h
  mainmenu/BarItemData.cpp mainmenu/BarItemData.h
  mainmenu/EventsTab.cpp mainmenu/EventsTab.h
  mainmenu/HomeTab.cpp mainmenu/HomeTab.h
  mainmenu/MainMenuBarItem.cpp mainmenu/MainMenuBarItem.h
  mainmenu/MainMenuNotificationIcon.cpp mainmenu/MainMenuNotificationIcon.h
  mainmenu/MainMenuPanelAnimation.cpp mainmenu/MainMenuPanelAnimation.h
  mainmenu/MainMenuSounds.cpp mainmenu/MainMenuSounds.h
  mainmenu/MainMenuState.cpp mainmenu/MainMenuState.h
  mainmenu/MainMenuTabType.h
  mainmenu/MainMenuTemplate.cpp mainmenu/MainMenuTemplate.h
  mainmenu/MainMenuView.cpp mainmenu/MainMenuView.h
  mainmenu/MMButtonBase.cpp mainmenu/MMButtonBase.h
  mainmenu/MMCoinBar.cpp mainmenu/MMCoinBar.h
  mainmenu/MMPlayButton.cpp mainmenu/MMPlayButton.h
  mainmenu/SocialsTab.cpp mainmenu/SocialsTab.h
  mainmenu/StoreTabScaler.cpp mainmenu/StoreTabScaler.h
  mainmenu/ZenRushPlayButtonVisualisation.cpp mainmenu/ZenRushPlayButtonVisualisation.h
)
# The menu reads the level save and the tile catalogue.
list(APPEND QM_META_LINKS qm_gameplay)
