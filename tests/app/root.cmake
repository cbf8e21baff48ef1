list(APPEND QM_APP_TEST_SOURCES root/SaveShapeTest.cpp)
