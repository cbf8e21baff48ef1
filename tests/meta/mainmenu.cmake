list(APPEND QM_META_TEST_SOURCES
  mainmenu/MainMenuQueueTest.cpp
  mainmenu/MainMenuStateTest.cpp
  mainmenu/HomeWidgetsTest.cpp
)
