list(APPEND QM_GAMEPLAY_SOURCES
  hud/AffirmationBannerData.cpp hud/AffirmationBannerData.h
  hud/GameHud.cpp hud/GameHud.h
  hud/GameHudBar.cpp hud/GameHudBar.h
  hud/GameHudConfig.cpp hud/GameHudConfig.h
  hud/GameHudTemplate.cpp hud/GameHudTemplate.h
  hud/HudButtons.cpp hud/HudButtons.h
  hud/HudLabels.cpp hud/HudLabels.h
  hud/HudLevelPagination.cpp hud/HudLevelPagination.h
  hud/NormalGameHud.cpp hud/NormalGameHud.h
  hud/UIStarsImplementation.cpp hud/UIStarsImplementation.h
)
list(APPEND QM_GAMEPLAY_LINKS qm_app)
