list(APPEND QM_META_TEST_SOURCES lives/LivesTest.cpp)
