list(APPEND QM_GAMEPLAY_TEST_SOURCES design/MetaDataTest.cpp)
