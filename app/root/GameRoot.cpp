/*
 * Puts the game together on a running engine and takes it apart again. HostGame makes the root,
 * gathers the installers and calls Build, which takes the whole list through Create, then Wire,
 * then Start, and builds the boot scene last. Along the way installers hand in scene steps,
 * services and persistent objects, which Build and the destructor work through. After a good build
 * the root moves into a component under the persistent root and ends with it; after a failed one
 * it is destroyed at once.
 */
#include "app/root/GameRoot.h"

#include "core/helpers/DateTimeExtensions.h"
#include "core/time/RoutineHandler.h"
#include "core/ui/UIViewState.h"
#include "core/variables/DBManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"

#include <exception>

namespace QM::Application {
namespace {

// Owns the game on the runtime's persistent root, so that the game goes when the runtime ends.
class GameRootHolder : public Engine::Component {
public:
    explicit GameRootHolder(std::unique_ptr<GameRoot> root) : root_(std::move(root)) {}

protected:
    // The runtime is taking its trees down at this point, so the root is detached before it is
    // destroyed. Its destructor then skips the scenes and persistent objects and drops only its
    // own data and the shared statics.
    void OnDestroy() override {
        if (root_) {
            root_->DetachFromRuntime();
            root_.reset();
        }
    }

private:
    std::unique_ptr<GameRoot> root_;
};

} // namespace

GameRoot::GameRoot(Engine::Runtime& runtime, Engine::Resources& resources, Platform::IPreferenceStore* store,
                   GameRootOptions options)
    : runtime_(runtime), resources_(resources), store_(store), options_(std::move(options)),
      assets_(resources.ContentRoot()), templates_(&runtime),
      scenes_(runtime), buildScenes_{BootSceneName, "Menu", GameSceneName} {
    Keel::Variables::DBManager::SetStore(store);
    CustomUtilities::RoutineHandler::SetRuntime(&runtime);
    Engine::Runtime* rt = &runtime;
    ExtensionMethods::DateTimeExtensions::SetDeviceClock(
        [rt] { return ExtensionMethods::DateTime::FromUnixSeconds(rt->Clock().Now()); });
}

GameRoot::~GameRoot() {
    if (!detached_) {
        // Loads still under way and the routines of code that owns no object may use the assets that go now.
        runtime_.Routines().StopAllOf(runtime_.PersistentHost());
        for (auto it = buildScenes_.rbegin(); it != buildScenes_.rend(); ++it) {
            if (Engine::Object* scene = runtime_.FindScene(*it)) {
                runtime_.UnloadScene(scene);
            }
        }
        // A handle whose object has already gone gives null and is passed over, as is an object
        // without a parent. The rest are taken from their parent and destroyed here, while the
        // assets and services still exist.
        for (auto& handle : persistentObjects_) {
            if (Engine::Object* o = handle.Get(); o && o->Parent()) {
                std::unique_ptr<Engine::Object> owned = o->Parent()->DetachChild(o);
                owned.reset();
            }
        }
    }
    installers_.clear();
    // Popping from the back destroys the services in the reverse of the order they were kept, so a
    // later one can still use an earlier one. Clearing the vector would not promise that order.
    while (!services_.empty()) {
        services_.pop_back();
    }
    byType_.clear();
    UIPanelFactory::Configure(nullptr, nullptr);
    CustomUtilities::RoutineHandler::SetRuntime(nullptr);
    ExtensionMethods::DateTimeExtensions::SetDeviceClock(nullptr);
    Keel::Variables::DBManager::Reset();
}

void GameRoot::AddSceneStep(const std::string& scene, Engine::SceneLoader::Step step) {
    sceneSteps_[scene].push_back(std::move(step));
}

void GameRoot::AddInstaller(std::unique_ptr<IInstaller> installer) {
    installers_.push_back(std::move(installer));
}

void GameRoot::OwnPersistentObject(Engine::Object* object) {
    if (object) {
        persistentObjects_.push_back(object->GetHandle());
    }
}

bool GameRoot::Build() {
    if (built_) {
        return true;
    }
    const char* step = "Create";
    IInstaller* current = nullptr;
    try {
        for (auto& installer : installers_) {
            current = installer.get();
            installer->Create(*this);
        }
        // Wiring waits until the last Create is done, so an installer can look up what a later one
        // in the list has made.
        step = "Wire";
        for (auto& installer : installers_) {
            current = installer.get();
            installer->Wire(*this);
        }
        current = nullptr;
        // The boot scene is left out because its steps run directly below. Another scene that has
        // no step by the end of Wire is not registered.
        for (const auto& name : buildScenes_) {
            if (name == BootSceneName) {
                continue;
            }
            auto it = sceneSteps_.find(name);
            if (it != sceneSteps_.end()) {
                scenes_.Register(name, it->second);
            }
        }
        step = "load";
        assets_.EnableAll();
        step = "Start";
        for (auto& installer : installers_) {
            current = installer.get();
            installer->Start(*this);
        }
        current = nullptr;
        step = "boot scene";
        auto boot = std::make_unique<Engine::Object>(BootSceneName);
        // The steps fill the object before the runtime receives it, so the scene is added as a
        // finished tree. Without steps, the index operator makes an empty list and the scene is a
        // bare object.
        for (auto& build : sceneSteps_[BootSceneName]) {
            build(*boot);
        }
        Engine::Object* scene = runtime_.AddScene(std::move(boot));
        bootScene_ = scene ? scene->GetHandle() : Engine::Handle<Engine::Object>{};
    } catch (const std::exception& e) {
        Engine::Log::Error("[ERR][BOOT] " + std::string(step) + " failed" +
                           (current ? " in " + std::string(current->Name()) : std::string()) + ": " + e.what());
        return false;
    }
    built_ = true;
    return true;
}

bool HostGame(Engine::Runtime& runtime, Engine::Resources& resources, Platform::IPreferenceStore* store,
              const std::filesystem::path& profileDir, const std::function<void(GameRoot&)>& configure) {
    GameRootOptions options;
    options.profileDir = profileDir;
    auto root = std::make_unique<GameRoot>(runtime, resources, store, options);
    if (configure) {
        configure(*root);
    }
    AddGameInstallers(*root);
    if (!root->Build()) {
        return false;
    }
    Engine::Object* holder = runtime.PersistentRoot()->CreateChild("Game");
    holder->AddComponent<GameRootHolder>(std::move(root));
    return true;
}

} // namespace QM::Application
