list(APPEND QM_META_TEST_SOURCES getmorelives/GetMoreLivesTest.cpp)
