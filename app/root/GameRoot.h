#pragma once

#include "core/AssetDatabase.h"
#include "core/install/IInstaller.h"
#include "core/install/InstallContext.h"
#include "engine/Handle.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateFactory.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {
class Object;
class Resources;
class Runtime;
} // namespace Engine
namespace Platform {
class IPreferenceStore;
}

namespace QM::Application {

// The composition root: owns every long-lived asset, the template factory, the scene list and the stand-ins of
// the outside services, and builds the game through one installer per subsystem. The shared statics of the
// framework (the preference store of the persisted variables, the panel factory, the routine host, the device
// clock) point at this root while it lives.
class GameRoot final : public InstallContext {
public:
    GameRoot(Engine::Runtime& runtime, Engine::Resources& resources, Platform::IPreferenceStore* store,
             GameRootOptions options = {});
    ~GameRoot() override;
    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;

    Engine::Runtime& Runtime() const override { return runtime_; }
    Engine::Resources& Resources() const override { return resources_; }
    Keel::AssetDatabase& Assets() override { return assets_; }
    const Keel::AssetDatabase& Assets() const override { return assets_; }
    Engine::TemplateFactory& Templates() override { return templates_; }
    Engine::SceneLoader& Scenes() override { return scenes_; }
    const GameRootOptions& Options() const override { return options_; }
    Platform::IPreferenceStore* Store() const override { return store_; }
    const std::vector<std::string>& BuildScenes() const override { return buildScenes_; }
    void AddSceneStep(const std::string& scene, Engine::SceneLoader::Step step) override;
    void OwnPersistentObject(Engine::Object* object) override;

    void AddInstaller(std::unique_ptr<IInstaller> installer);
    // Runs the installers and builds the boot scene. False (logged) when an installer failed.
    bool Build();
    bool Built() const { return built_; }
    Engine::Object* BootScene() const { return bootScene_.Get(); }

    // The runtime is tearing its trees down itself: this root must not touch them any more.
    void DetachFromRuntime() { detached_ = true; }

protected:
    void KeepService(std::unique_ptr<ServiceBase> service) override { services_.push_back(std::move(service)); }
    void SetService(std::type_index type, void* service) override { byType_[type] = service; }
    void* GetService(std::type_index type) const override {
        auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : it->second;
    }

private:
    Engine::Runtime& runtime_;
    Engine::Resources& resources_;
    Platform::IPreferenceStore* store_;
    GameRootOptions options_;
    Keel::AssetDatabase assets_;
    Engine::TemplateFactory templates_;
    Engine::SceneLoader scenes_;
    std::vector<std::string> buildScenes_;
    std::unordered_map<std::string, std::vector<Engine::SceneLoader::Step>> sceneSteps_;
    std::vector<std::unique_ptr<ServiceBase>> services_;
    std::unordered_map<std::type_index, void*> byType_;
    std::vector<std::unique_ptr<IInstaller>> installers_;
    std::vector<Engine::Handle<Engine::Object>> persistentObjects_;
    Engine::Handle<Engine::Object> bootScene_;
    bool built_ = false;
    bool detached_ = false;
};

// Adds the installers of every subsystem, in order, one line each.
void AddGameInstallers(GameRoot& root);

// Builds the whole game on a runtime the front end has filled in; the game lives until the runtime ends.
// `configure` runs before the subsystems' installers are added (tools and tests add their own first).
bool HostGame(Engine::Runtime& runtime, Engine::Resources& resources, Platform::IPreferenceStore* store,
              const std::filesystem::path& profileDir, const std::function<void(GameRoot&)>& configure = {});

} // namespace QM::Application
