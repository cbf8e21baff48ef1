# Power-ups, their footer buttons, the idle hint and the in-level tutorials.
list(APPEND QM_GAMEPLAY_TEST_SOURCES
  powerups/PowerUpRig.h
  powerups/AutoHintTest.cpp
  powerups/PowerUpButtonTest.cpp
  powerups/PowerUpsTest.cpp
)
list(APPEND QM_GAMEPLAY_TEST_SOURCES
  tutorial/AutoTypeTextTest.cpp
  tutorial/TutorialsTest.cpp
)
