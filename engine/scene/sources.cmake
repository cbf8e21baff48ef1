list(APPEND QM_ENGINE_SOURCES
  scene/ObjectPool.cpp scene/ObjectPool.h
  scene/Resources.cpp scene/Resources.h
  scene/SceneLoader.cpp scene/SceneLoader.h
  scene/TemplateFactory.cpp scene/TemplateFactory.h
)
