#pragma once

#include "core/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateFactory.h"

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {
class Object;
class Resources;
class Runtime;
class TemplateFactory;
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

// What an installer may ask of the composition root: the asset database, the template factory, the scenes, the
// services of the outside world, and the run's options. Features see only this, never the root itself.
class InstallContext {
public:
    static constexpr const char* BootSceneName = "Boot";
    static constexpr const char* GameSceneName = "Game";

    virtual ~InstallContext() = default;

    virtual Engine::Runtime& Runtime() const = 0;
    virtual Engine::Resources& Resources() const = 0;
    virtual Keel::AssetDatabase& Assets() = 0;
    virtual const Keel::AssetDatabase& Assets() const = 0;
    virtual Engine::TemplateFactory& Templates() = 0;
    virtual Engine::SceneLoader& Scenes() = 0;
    virtual const GameRootOptions& Options() const = 0;
    virtual Platform::IPreferenceStore* Store() const = 0;
    // Scenes in build-index order: 0 the boot scene, 2 the game scene.
    virtual const std::vector<std::string>& BuildScenes() const = 0;
    // Adds a build step to a scene; the boot scene is built at once when the game starts, the others when loaded.
    virtual void AddSceneStep(const std::string& scene, Engine::SceneLoader::Step step) = 0;
    // Keeps an object of the persistent root to be removed with the game.
    virtual void OwnPersistentObject(Engine::Object* object) = 0;

    // An asset has one owner, the installer that makes it (Assets().Create); every other installer finds it here.
    template <typename T> T* Find(const std::string& name) const { return Assets().template Find<T>(name); }
    bool Has(const std::string& name) const { return Assets().template Find<Keel::Asset>(name) != nullptr; }

    // Objects that are not assets (the stand-ins of outside services), owned by the root and found by type.
    template <typename T> T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        KeepService(std::make_unique<ServiceHolder<T>>(std::move(service)));
        SetService(std::type_index(typeid(T)), &ref);
        return ref;
    }
    // Makes a service reachable under another type too (an interface it implements).
    template <typename I, typename T> void Provide(T& service) {
        SetService(std::type_index(typeid(I)), static_cast<I*>(&service));
    }
    template <typename T> T* Service() const { return static_cast<T*>(GetService(std::type_index(typeid(T)))); }

protected:
    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <typename T> struct ServiceHolder : ServiceBase {
        explicit ServiceHolder(std::unique_ptr<T> s) : service(std::move(s)) {}
        std::unique_ptr<T> service;
    };
    virtual void KeepService(std::unique_ptr<ServiceBase> service) = 0;
    virtual void SetService(std::type_index type, void* service) = 0;
    virtual void* GetService(std::type_index type) const = 0;
};

} // namespace QM::Application
