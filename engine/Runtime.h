#pragma once

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/DeviceClock.h"
#include "engine/Object.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/SpriteRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Something the runtime ticks once a frame at a fixed point (input, tweens, the draw hook); subsystems of the
// engine register themselves here rather than the runtime knowing each of them.
class IFrameSystem {
public:
    virtual ~IFrameSystem() = default;
    virtual void Tick(const Time& time) = 0;
    // An object is about to be destroyed: drop everything that refers to it.
    virtual void OnObjectDestroyed(const Object* /*object*/) {}
};

enum class FramePhase { Input, Update, Routines, Tweens, Late, Draw, Count };

// One frame loop. Step(dt) runs exactly one frame: input, per-frame updates, routines, tweens, late systems, the
// deferred structural changes, then drawing. Nothing here reads a wall clock: time enters through dt. An exception
// from a component's Start or Update is logged with the object's path and the frame goes on.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void Step(float deltaSeconds);

    // Time. While paused, scaled time and scaled waits stand still; real time runs.
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetPaused(bool paused) { time_.paused = paused; }
    bool Paused() const { return time_.paused; }

    DeviceClock& Clock() { return clock_; }
    const DeviceClock& Clock() const { return clock_; }

    RoutineScheduler& Routines() { return routines_; }

    // Platform-facing services the front end fills in; headless runs keep the silent or approximate defaults.
    Application& App() { return app_; }
    SpriteRegistry& Sprites() { return sprites_; }
    const IFontMetrics& Fonts() const { return fonts_ ? *fonts_ : defaultFonts_; }
    void SetFontMetrics(const IFontMetrics* fonts) { fonts_ = fonts; }
    IAudio& Audio() { return audio_ ? *audio_ : silentAudio_; }
    void SetAudio(IAudio* audio) { audio_ = audio; }
    IHaptics& Haptics() { return haptics_ ? *haptics_ : silentHaptics_; }
    void SetHaptics(IHaptics* haptics) { haptics_ = haptics; }
    // The screen in pixels (the letter-boxed 9:16 view the front end draws into); headless runs keep the
    // reference size.
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }

    // A host for routines of code that owns no object; it never deactivates.
    Object* PersistentHost() const { return persistentHost_; }

    // Scenes. Every scene is a root object; the persistent root holds objects that survive a scene change.
    Object* PersistentRoot() const { return persistentRoot_.get(); }
    Object* CreateScene(const std::string& name);
    // Makes a root built apart (not in any tree) a loaded scene; its subtree wakes now, all at once.
    Object* AddScene(std::unique_ptr<Object> root);
    Object* FindScene(const std::string& name) const;
    // Removes the first loaded scene of that name with its objects: at once between frames and at the frame's
    // structural point, else (from an update, a routine, a hook) at this frame's structural point.
    void UnloadScene(const std::string& name);
    void UnloadScene(Object* scene);
    // Where objects made with no parent go: the scene set here while it stays loaded, else the first loaded
    // scene; null when no scene is loaded.
    Object* ActiveScene() const;
    void SetActiveScene(Object* scene);
    // Moves an object of a scene under the persistent root, so that it survives its scene being unloaded.
    void DontDestroyOnLoad(Object* object);
    size_t SceneCount() const { return scenes_.size(); }
    // The components the frame's update walk visits (those with an Update of their own, and those not yet seen).
    size_t UpdateListSize() const { return updates_.size(); }
    Object* SceneAt(size_t i) const { return scenes_[i].get(); }
    // Finds "Scene/Child/..." across the scenes and the persistent root (whose own name is "Persistent").
    Object* FindPath(std::string_view path) const;

    // Runs at this frame's structural point (or the next frame's, when called after it).
    void Defer(std::function<void()> action);

    // Frame systems are ticked in phase order, each phase in registration order. Not owned: a system removes
    // itself before it dies. An exception from a system's Tick is logged and the frame goes on.
    void AddSystem(FramePhase phase, IFrameSystem* system);
    void RemoveSystem(IFrameSystem* system);

    // Set by the front end; runs at the end of each step.
    void SetDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }

    // Called by objects.
    void RegisterForUpdate(Component* c);
    void UnregisterForUpdate(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Object* o);
    void NotifyObjectDestroyed(const Object* o);

private:
    void RunUpdates();
    void ApplyDeferred();
    void TickPhase(FramePhase phase);
    void CompactSystems();
    void UnloadSceneNow(Object* scene);
    // Structural changes asked for now must wait for the frame's structural point.
    bool MustDeferStructure() const { return (stepping_ && !applyingDeferred_) || routines_.IsResuming(); }

    Time time_;
    DeviceClock clock_;
    Application app_;
    SpriteRegistry sprites_;
    ApproximateFontMetrics defaultFonts_;
    const IFontMetrics* fonts_ = nullptr;
    SilentAudio silentAudio_;
    IAudio* audio_ = nullptr;
    SilentHaptics silentHaptics_;
    IHaptics* haptics_ = nullptr;
    Vec2 screenSize_{1080.0f, 1920.0f};
    RoutineScheduler routines_;
    std::unique_ptr<Object> persistentRoot_;
    Object* persistentHost_ = nullptr;
    std::vector<std::unique_ptr<Object>> scenes_;
    std::vector<Component*> updates_;
    bool updatesDirty_ = false;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<Component>> startScratch_;
    std::vector<Handle<Object>> pendingDestroy_;
    std::vector<Handle<Object>> destroyScratch_;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::function<void()>> deferredScratch_;
    std::vector<IFrameSystem*> systems_[static_cast<int>(FramePhase::Count)];
    bool systemsDirty_ = false;
    std::function<void()> drawHook_;
    Handle<Object> activeScene_;
    bool stepping_ = false;
    bool applyingDeferred_ = false;
};

} // namespace Engine
