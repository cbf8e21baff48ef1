list(APPEND QM_APP_SOURCES
  sdk/AdsMediationInit.cpp sdk/AdsMediationInit.h
  sdk/AppConfig.cpp sdk/AppConfig.h
  sdk/DDNAInit.cpp sdk/DDNAInit.h
)
