list(APPEND QM_APP_SOURCES
  flow/ApplicationFlowController.cpp flow/ApplicationFlowController.h
  flow/UISpawner.cpp flow/UISpawner.h
)
