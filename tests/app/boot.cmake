list(APPEND QM_APP_TEST_SOURCES
  boot/BootTest.cpp
)
