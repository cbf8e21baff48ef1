list(APPEND QM_ENGINE_TEST_SOURCES
  tween/AnimatorTest.cpp
  tween/BezierPathTest.cpp
  tween/EaseTest.cpp
  tween/SequenceTest.cpp
  tween/TweenFixture.h
  tween/TweenTest.cpp
)
