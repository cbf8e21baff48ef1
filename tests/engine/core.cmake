list(APPEND QM_ENGINE_TEST_SOURCES
  core/LogTest.cpp
  core/ObjectTest.cpp
  core/Recorder.h
  core/RoutineTest.cpp
  core/RuntimeTest.cpp
)
