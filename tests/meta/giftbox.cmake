list(APPEND QM_META_TEST_SOURCES giftbox/GiftBoxTest.cpp)
