list(APPEND QM_META_TEST_SOURCES jigsaw/JigsawProgressTest.cpp)
list(APPEND QM_META_TEST_SOURCES jigsaw/JigsawCollectionTest.cpp)
