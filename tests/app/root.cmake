list(APPEND QM_APP_TEST_SOURCES root/ContentRootTest.cpp root/SaveShapeTest.cpp)
