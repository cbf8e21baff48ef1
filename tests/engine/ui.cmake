list(APPEND QM_ENGINE_TEST_SOURCES
  ui/DrawListTest.cpp
  ui/InputTest.cpp
  ui/RectLayoutTest.cpp
  ui/ScrollViewTest.cpp
  ui/TextTest.cpp
  ui/UIFixture.h
)
