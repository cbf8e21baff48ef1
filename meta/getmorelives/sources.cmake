list(APPEND QM_META_SOURCES
  getmorelives/GetExtraLifeState.cpp getmorelives/GetExtraLifeState.h
  getmorelives/GetMoreLivesFTUE.cpp getmorelives/GetMoreLivesFTUE.h
  getmorelives/GetMoreLivesHeartAnimation.cpp getmorelives/GetMoreLivesHeartAnimation.h
  getmorelives/GetMoreLivesRefs.h
  getmorelives/GetMoreLivesTemplate.cpp getmorelives/GetMoreLivesTemplate.h
  getmorelives/GetMoreLivesView.cpp getmorelives/GetMoreLivesView.h
)
