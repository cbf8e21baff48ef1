#pragma once

#include "app/root/IInstaller.h"
#include "core/AssetDatabase.h"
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

// How the stand-ins of the outside services behave in this run.
struct GameRootOptions {
    // Frames between the ad-mediation start and its ready callback; -1 keeps it from ever coming.
    int adsReadyAfterFrames = 2;
    // The player's profile, where stand-ins keep their files; empty keeps nothing in files.
    std::filesystem::path profileDir;
};

// The composition root: owns every long-lived asset, the template factory, the scene list and the stand-ins of
// the outside services, and builds the game through one installer per subsystem. The shared statics of the
// framework (the preference store of the persisted variables, the panel factory, the routine host, the device
// clock) point at this root while it lives.
class GameRoot {
public:
    static constexpr const char* BootSceneName = "Boot";
    static constexpr const char* GameSceneName = "Game";

    GameRoot(Engine::Runtime& runtime, Engine::Resources& resources, Platform::IPreferenceStore* store,
             GameRootOptions options = {});
    ~GameRoot();
    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;

    Engine::Runtime& Runtime() const { return runtime_; }
    Engine::Resources& Resources() const { return resources_; }
    Keel::AssetDatabase& Assets() { return assets_; }
    Engine::TemplateFactory& Templates() { return templates_; }
    Engine::SceneLoader& Scenes() { return scenes_; }
    const GameRootOptions& Options() const { return options_; }
    Platform::IPreferenceStore* Store() const { return store_; }

    template <typename T> T* Find(const std::string& name) const { return assets_.Find<T>(name); }
    // The asset of that name, made now when no installer made it before; a shared asset is made once by
    // whichever subsystem comes first.
    template <typename T> T& Ensure(const std::string& name) {
        if (T* existing = assets_.Find<T>(name)) {
            return *existing;
        }
        return assets_.Create<T>(name);
    }
    bool Has(const std::string& name) const { return assets_.Find<Keel::Asset>(name) != nullptr; }

    // Scenes in build-index order: 0 the boot scene, 2 the game scene.
    const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
    // Adds a build step to a scene; the boot scene is built at once when the game starts, the others when loaded.
    void AddSceneStep(const std::string& scene, Engine::SceneLoader::Step step);

    // Objects that are not assets (the stand-ins of outside services), owned here and found by type.
    template <typename T> T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        services_.push_back(std::make_unique<ServiceHolder<T>>(std::move(service)));
        byType_[std::type_index(typeid(T))] = &ref;
        return ref;
    }
    // Makes a service reachable under another type too (an interface it implements).
    template <typename I, typename T> void Provide(T& service) {
        byType_[std::type_index(typeid(I))] = static_cast<I*>(&service);
    }
    template <typename T> T* Service() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    void AddInstaller(std::unique_ptr<IInstaller> installer);
    // Runs the installers and builds the boot scene. False (logged) when an installer failed.
    bool Build();
    bool Built() const { return built_; }
    Engine::Object* BootScene() const { return bootScene_.Get(); }

    // Keeps an object of the persistent root to be removed with this root.
    void OwnPersistentObject(Engine::Object* object);
    // The runtime is tearing its trees down itself: this root must not touch them any more.
    void DetachFromRuntime() { detached_ = true; }

private:
    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <typename T> struct ServiceHolder : ServiceBase {
        explicit ServiceHolder(std::unique_ptr<T> s) : service(std::move(s)) {}
        std::unique_ptr<T> service;
    };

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
