# Stand-ins for the objects of later subsystems that a level calls; each answers "nothing to do" until its own
# subsystem takes its place.
list(APPEND QM_GAMEPLAY_SOURCES
  levelservices/AnalyticsTracker.h
  levelservices/InGameInterstitial.h
  levelservices/SpinWheelTimer.h
  levelservices/TutorialBase.h
)
