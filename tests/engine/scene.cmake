list(APPEND QM_ENGINE_TEST_SOURCES
  scene/ObjectPoolTest.cpp
  scene/ResourcesTest.cpp
  scene/SceneLoaderTest.cpp
  scene/TemplateFactoryTest.cpp
)
