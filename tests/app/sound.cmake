list(APPEND QM_APP_TEST_SOURCES sound/SoundTest.cpp)
