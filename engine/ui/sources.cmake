list(APPEND QM_ENGINE_SOURCES
  ui/Affine2.h
  ui/Button.cpp ui/Button.h
  ui/CallbackList.h
  ui/Camera.cpp ui/Camera.h
  ui/Canvas.cpp ui/Canvas.h
  ui/CanvasGroup.cpp ui/CanvasGroup.h
  ui/Collider2D.cpp ui/Collider2D.h
  ui/Graphic.h
  ui/Image.cpp ui/Image.h
  ui/InputSystem.cpp ui/InputSystem.h
  ui/LayoutGroup.cpp ui/LayoutGroup.h
  ui/Mask.h
  ui/PagedScrollView.cpp ui/PagedScrollView.h
  ui/PointerHandler.h
  ui/RectLayout.cpp ui/RectLayout.h
  ui/ScrollView.cpp ui/ScrollView.h
  ui/SortingLayers.cpp ui/SortingLayers.h
  ui/SpriteRenderer.cpp ui/SpriteRenderer.h
  ui/Text.cpp ui/Text.h
  ui/TextLayout.cpp ui/TextLayout.h
  ui/TextMarkup.cpp ui/TextMarkup.h
  ui/UIComponent.h
  ui/UICollector.cpp ui/UICollector.h
  ui/UIRenderer.cpp ui/UIRenderer.h
  ui/UISystem.cpp ui/UISystem.h
)
