list(APPEND QM_APP_SOURCES
  widgets/AddMainCameraToCanvas.cpp widgets/AddMainCameraToCanvas.h
  widgets/ButtonClick.cpp widgets/ButtonClick.h
  widgets/ButtonClickAnimationConfig.cpp widgets/ButtonClickAnimationConfig.h
  widgets/ButtonColorChange.cpp widgets/ButtonColorChange.h
  widgets/CurveTextMesh.cpp widgets/CurveTextMesh.h
  widgets/EventBinding.cpp widgets/EventBinding.h
  widgets/ScrollNavigation.cpp widgets/ScrollNavigation.h
  widgets/UIElementBounce.cpp widgets/UIElementBounce.h
  widgets/ViewBuilder.cpp widgets/ViewBuilder.h
)
