list(APPEND QM_APP_TEST_SOURCES
  sdk/SdkStartupTest.cpp
)
