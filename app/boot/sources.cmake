list(APPEND QM_APP_SOURCES
  boot/ApplicationBase.cpp boot/ApplicationBase.h
  boot/LoadingBar.cpp boot/LoadingBar.h
  boot/SplashState.cpp boot/SplashState.h
)
