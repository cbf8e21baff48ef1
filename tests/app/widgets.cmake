list(APPEND QM_APP_TEST_SOURCES widgets/WidgetsTest.cpp)
