list(APPEND QM_SOCIAL_SOURCES
  kit/EventManager.h
  kit/ServerController.cpp kit/ServerController.h
  kit/SocialFeature.cpp kit/SocialFeature.h
  kit/SocialFeatureEvents.h
  kit/SocialFeatureRecords.cpp kit/SocialFeatureRecords.h
  kit/SocialFeaturesConfigs.cpp kit/SocialFeaturesConfigs.h
)
list(APPEND QM_SOCIAL_SOURCES
  SocialInstaller.cpp SocialInstaller.h
)
list(APPEND QM_SOCIAL_LINKS qm_app)
