list(APPEND QM_SOCIAL_TEST_SOURCES kit/SocialFacadeTest.cpp)
