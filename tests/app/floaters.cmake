list(APPEND QM_APP_TEST_SOURCES floaters/FloaterTest.cpp)
