list(APPEND QM_APP_TEST_SOURCES
  flow/FlowRoutingTest.cpp
  flow/FlowTestSupport.h
  flow/UISpawnerTest.cpp
  support/ShellRig.cpp support/ShellRig.h
)
